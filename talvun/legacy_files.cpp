/*
 * Carries out the file steps of the legacy migration on a Machine's files: shortcut renames in the
 * user's program group, and deletion of obsolete help, program, coastline and setup-toolkit files.
 * Each public function tests its folder first and returns without touching anything when the test
 * fails. It then works through fixed name tables, joining each name to the folder after
 * WithFinalBackslash has given it one final backslash. Deletions in the program and coastline
 * folders go through DeleteIfOrdinary or ListOrdinaryFiles, which leave hidden and system files in
 * place.
 */
#include "talvun/legacy_files.h"

#include <array>

#include "talvun/component_removal.h"
#include "talvun/folder_safety.h"
#include "talvun/ordinary_files.h"
#include "talvun/texts.h"
#include "talvun/windows_info.h"

namespace talvun {
namespace {

struct RenamedShortcut {
    std::string_view old_name;
    std::string_view new_name;
};

constexpr std::array<RenamedShortcut, 2> kRenamedShortcuts = {{
    {"Grid Convertor.lnk", kGridConverterLink},
    {"TALVEN.lnk", kSearchLink},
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
// A wildcard pattern for ListOrdinaryFiles; the names it returns are deleted one by one.
constexpr const char* kSetupToolkitPattern = "ST5UNST.*";

// Each name is one level of `folder`, which the caller has checked.
void DeleteIfPresent(platform::WindowsFiles& files, const std::string& folder, const std::string& name) {
    // An absent file is skipped; unlike DeleteIfOrdinary, no attribute test is made.
    if (files.file_exists(folder + name)) files.delete_file_in(folder, name, false);
}

// Hidden and system files are never the suite's to delete, here as in the component folders.
void DeleteIfOrdinary(platform::WindowsFiles& files, const std::string& folder, const std::string& name) {
    // When get_attributes gives no value, nothing is deleted.
    const auto attributes = files.get_attributes(folder + name);
    if (attributes && IsOrdinaryFile(platform::FoundFile{name, *attributes, 0}))
        files.delete_file_in(folder, name, true);
}

void DeleteOldHelpFiles(platform::WindowsFiles& files, const std::string& folder) {
    for (const auto& help : kOldHelpFiles) {
        // The help file leads its group: when it is absent, its contents and index files are left
        // even if they exist.
        if (!files.file_exists(folder + help[0])) continue;
        for (const char* name : help) DeleteIfOrdinary(files, folder, name);
    }
}

}  // namespace

void RenameOldShortcuts(const Machine& machine, const std::string& user_group_folder) {
    // The test runs on the folder as given, before the final backslash is added.
    if (!IsSafeDeletionFolder(machine, user_group_folder)) return;
    platform::WindowsFiles& files = machine.files;
    const std::string group = WithFinalBackslash(user_group_folder);
    for (const RenamedShortcut& shortcut : kRenamedShortcuts) {
        const std::string old_link = group + std::string(shortcut.old_name);
        const std::string new_link = group + std::string(shortcut.new_name);
        if (!files.file_exists(old_link)) continue;
        // When both names exist, the old shortcut is deleted and the one already carrying the new
        // name is kept; otherwise the old one is renamed.
        if (files.file_exists(new_link)) files.delete_file_in(group, shortcut.old_name, false);
        else files.rename(old_link, new_link);
    }
    // Dropped shortcuts are deleted without the ordinary-file test.
    for (const char* name : kDroppedShortcuts) DeleteIfPresent(files, group, name);
}

void DeleteObsoleteProgramFiles(const Machine& machine, const std::string& program_folder) {
    const std::string folder = WithFinalBackslash(program_folder);
    // An empty folder setting fails IsComponentFolder before any name is joined; HoldsKeyFile then
    // requires the folder to hold the suite's software.
    if (!IsComponentFolder(machine, program_folder) || !HoldsKeyFile(machine.files, Component::Software, folder)) return;
    DeleteOldHelpFiles(machine.files, folder);
    for (const char* name : kObsoleteProgramFiles) DeleteIfOrdinary(machine.files, folder, name);
}

void DeleteObsoleteCoastlineFiles(const Machine& machine, const std::string& coast_folder) {
    // The drive kind is asked first, so a folder on a drive that is not Fixed is left alone.
    // Unlike the program folder, no key-file test is made here.
    if (DriveKind(machine.system, coast_folder) != DriveClass::Fixed || !IsComponentFolder(machine, coast_folder)) return;
    const std::string folder = WithFinalBackslash(coast_folder);
    for (const char* name : kObsoleteCoastlineFiles) DeleteIfOrdinary(machine.files, folder, name);
}

void DeleteSetupToolkitFiles(const Machine& machine, const std::string& program_folder,
                             std::vector<std::string>* odd_names) {
    const std::string folder = WithFinalBackslash(program_folder);
    if (!IsComponentFolder(machine, program_folder) || !HoldsKeyFile(machine.files, Component::Software, folder)) return;
    // Only the names that ListOrdinaryFiles lets through are deleted; names holding a separator go
    // to `odd_names` instead.
    for (const std::string& name : ListOrdinaryFiles(machine.files, folder + kSetupToolkitPattern, odd_names))
        machine.files.delete_file_in(folder, name, true);
}

}  // namespace talvun
