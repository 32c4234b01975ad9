#include "talvun/legacy_files.h"

#include <array>

#include "talvun/folder_safety.h"
#include "talvun/ordinary_files.h"
#include "talvun/platform_services.h"
#include "talvun/windows_info.h"

namespace talvun {
namespace {

struct RenamedShortcut {
    const char* oldName;
    const char* newName;
};

constexpr std::array<RenamedShortcut, 2> kRenamedShortcuts = {{
    {"Grid Convertor.lnk", "Grid Converter.lnk"},
    {"TALVEN.lnk", "TALVEN Search.lnk"},
}};
constexpr std::array<const char*, 2> kDroppedShortcuts = {"Choose Help-Browser.lnk",
                                                          "Coastal Elevation Model Help.lnk"};

// Each help file comes with its contents and index files, named alike.
constexpr std::array<std::array<const char*, 3>, 6> kOldHelpFiles = {{
    {"SHOREX.HLP", "SHOREX.CNT", "SHOREX.GID"},
    {"CEMODEL.HLP", "CEMODEL.CNT", "CEMODEL.GID"},
    {"GridConv.HLP", "GridConv.CNT", "GridConv.GID"},
    {"talven.HLP", "talven.CNT", "talven.GID"},
    {"DEPTHPLT.HLP", "DEPTHPLT.CNT", "DEPTHPLT.GID"},
    {"search.hlp", "search.cnt", "search.gid"},
}};
constexpr std::array<const char*, 4> kObsoleteProgramFiles = {"Talven.Dep", "Brwpick.exe", "User32.lib",
                                                              "Gdi32.lib"};
constexpr std::array<const char*, 7> kObsoleteCoastlineFiles = {"KA05.CS4", "KA80.CS4", "LM01.CS4", "LM12.CS4",
                                                                "PQR3.CS8", "PQRS.CS8", "ZQX1.CS8"};
constexpr const char* kSetupToolkitPattern = "ST5UNST.*";

bool FileExists(const std::string& path) { return MachineFiles().file_exists(path); }

void DeleteIfPresent(const std::string& path) {
    if (FileExists(path)) MachineFiles().delete_file(path);
}

void DeleteOldHelpFiles(const std::string& folder) {
    for (const auto& files : kOldHelpFiles) {
        if (!FileExists(folder + files[0])) continue;
        for (const char* name : files) MachineFiles().delete_file(folder + name);
    }
}

}  // namespace

void RenameOldShortcuts(const std::string& userGroupFolder) {
    if (!IsSafeDeletionFolder(userGroupFolder)) return;
    const std::string group = WithFinalBackslash(userGroupFolder);
    for (const RenamedShortcut& shortcut : kRenamedShortcuts) {
        const std::string oldLink = group + shortcut.oldName, newLink = group + shortcut.newName;
        if (!FileExists(oldLink)) continue;
        if (FileExists(newLink)) MachineFiles().delete_file(oldLink);
        else MachineFiles().rename(oldLink, newLink);
    }
    for (const char* name : kDroppedShortcuts) DeleteIfPresent(group + name);
}

void DeleteObsoleteProgramFiles(const std::string& programFolder) {
    if (!IsComponentFolder(programFolder)) return;
    const std::string folder = WithFinalBackslash(programFolder);
    DeleteOldHelpFiles(folder);
    for (const char* name : kObsoleteProgramFiles) DeleteIfPresent(folder + name);
}

void DeleteObsoleteCoastlineFiles(const std::string& coastFolder) {
    if (DriveKind(coastFolder) != drive_kind::kFixed || !IsComponentFolder(coastFolder)) return;
    const std::string folder = WithFinalBackslash(coastFolder);
    for (const char* name : kObsoleteCoastlineFiles) DeleteIfPresent(folder + name);
}

void DeleteSetupToolkitFiles(const std::string& programFolder) {
    if (!IsComponentFolder(programFolder)) return;
    const std::string folder = WithFinalBackslash(programFolder);
    for (const std::string& name : ListOrdinaryFiles(folder + kSetupToolkitPattern))
        MachineFiles().delete_file(folder + name);
}

}  // namespace talvun
