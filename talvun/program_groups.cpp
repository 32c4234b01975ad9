/*
 * Maps a Windows version, or failing that the Start-menu folders present on disk, to one of three
 * layouts, and builds from that layout the suite's group folder for the logged-on user and for the
 * installation's target profile.
 */
#include "talvun/program_groups.h"

#include "talvun/windows_info.h"

namespace talvun {
namespace {

// None stands for no known layout; both group folders then come out empty.
enum class GroupLayout { None, DocumentsAndSettings, WinNtProfiles, Windows9x };

GroupLayout LayoutOfVersion(std::string_view versionName) {
    using namespace windows_version;
    if (versionName == k2000 || versionName == kXP) return GroupLayout::DocumentsAndSettings;
    if (versionName == kNT) return GroupLayout::WinNtProfiles;
    if (versionName == k95 || versionName == k98 || versionName == kME) return GroupLayout::Windows9x;
    return GroupLayout::None;
}

// The folders are checked in this order, so a machine with more than one of them takes the first
// one found.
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
        // This layout has one shared Programs folder, so the profile is ignored and both folders
        // are the same.
        case GroupLayout::Windows9x: return "C:\\Windows\\Start Menu\\Programs\\TALVEN\\";
        case GroupLayout::None: return {};
    }
    folder.append(profile);
    folder.append("\\Start Menu\\Programs\\TALVEN\\");
    return folder;
}

}  // namespace

ProgramGroups ProgramGroupsFor(std::string_view versionName, std::string_view userName, UserKind userType,
                               const std::function<bool(const std::string&)>& folderExists) {
    GroupLayout layout = LayoutOfVersion(versionName);
    if (layout == GroupLayout::None) layout = LayoutOfExistingFolders(folderExists);
    const std::string_view targetProfile = userType == UserKind::User ? userName : std::string_view("All Users");
    return {GroupOfProfile(layout, userName), GroupOfProfile(layout, targetProfile)};
}

}  // namespace talvun
