#include "talvun/program_groups.h"

namespace talvun {
namespace {

enum class GroupLayout { None, DocumentsAndSettings, WinNtProfiles, Windows9x };

GroupLayout LayoutOfVersion(std::string_view versionName) {
    if (versionName == "Windows 2000" || versionName == "Windows XP") return GroupLayout::DocumentsAndSettings;
    if (versionName == "Windows NT") return GroupLayout::WinNtProfiles;
    if (versionName == "Windows 95" || versionName == "Windows 98" || versionName == "Windows ME")
        return GroupLayout::Windows9x;
    return GroupLayout::None;
}

GroupLayout LayoutOfExistingFolders(const std::function<bool(const std::string&)>& folderExists) {
    if (folderExists("C:\\Documents and Settings\\All Users\\Start Menu\\Programs"))
        return GroupLayout::DocumentsAndSettings;
    if (folderExists("C:\\WinNT\\Profiles\\ALL Users\\Start Menu\\Programs")) return GroupLayout::WinNtProfiles;
    if (folderExists("C:\\Windows\\Start Menu\\Programs")) return GroupLayout::Windows9x;
    return GroupLayout::None;
}

std::string GroupOfProfile(GroupLayout layout, std::string_view profile) {
    std::string folder;
    switch (layout) {
        case GroupLayout::DocumentsAndSettings: folder = "C:\\Documents and Settings\\"; break;
        case GroupLayout::WinNtProfiles: folder = "C:\\WinNT\\Profiles\\"; break;
        case GroupLayout::Windows9x: return "C:\\Windows\\Start Menu\\Programs\\TALVEN\\";
        case GroupLayout::None: return {};
    }
    folder.append(profile);
    folder.append("\\Start Menu\\Programs\\TALVEN\\");
    return folder;
}

}  // namespace

ProgramGroups ProgramGroupsFor(std::string_view versionName, std::string_view userName, std::string_view userType,
                               const std::function<bool(const std::string&)>& folderExists) {
    GroupLayout layout = LayoutOfVersion(versionName);
    if (layout == GroupLayout::None) layout = LayoutOfExistingFolders(folderExists);
    const std::string_view targetProfile = userType != "USER" ? std::string_view("All Users") : userName;
    return {GroupOfProfile(layout, userName), GroupOfProfile(layout, targetProfile)};
}

}  // namespace talvun
