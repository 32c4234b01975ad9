#include "talvun/legacy_migration.h"

#include <array>
#include <cctype>
#include <exception>
#include <vector>

#include "platform/text_case.h"
#include "talvun/component_removal.h"
#include "talvun/discovery.h"
#include "talvun/file_types.h"
#include "talvun/folder_safety.h"
#include "talvun/legacy_files.h"
#include "talvun/my_exception.h"
#include "talvun/platform_services.h"
#include "talvun/program_groups.h"
#include "talvun/registry_layer.h"
#include "talvun/windows_info.h"

namespace talvun {
namespace {

constexpr const char* kCurrentUser = "HKEY_CURRENT_USER";
constexpr const char* kLocalMachine = "HKEY_LOCAL_MACHINE";
// The settings tree of older releases.
const std::string kLegacyKey = "\\Software\\VB and VBA Program Settings\\TALVEN";

std::string LegacyKey(const std::string& below) { return kLegacyKey + "\\" + below; }

struct EarlyGridKey {
    const char* key;
    const char* code;
    const char* title;
};

constexpr std::array<EarlyGridKey, 3> kEarlyGridKeys = {{
    {"GRDVEN01", "GRDCEM", "US Coastal Elevation Model 3 Second Grids"},
    {"GRDVEN02", "GRDCEM", "US Coastal Elevation Model 3 Second Grids"},
    {"GRDVENG1", "GRDILB", "Inland Lakes Bathymetry 3 Second Grids"},
}};

struct GridShortcut {
    const char* code;
    const char* link;
    const char* startPage;
    const char* description;
};

constexpr std::array<GridShortcut, 3> kGridShortcuts = {{
    {"GRDCEM", "Coastal Elevation Model.lnk", "STARTCEM.HTM", "Coastal Elevation Model"},
    {"GRDILB", "Inland Lakes Bathymetry.lnk", "STARTILB.HTM", "Inland Lakes Bathymetry"},
    {"GRDWD2", "WRLD2 Gridded Elevations.lnk", "STARTWD2.HTM", "WRLD2 Gridded Elevations"},
}};

constexpr std::array<const char*, 3> kGridCellSettings = {"LATCELLSIZE", "LONCELLSIZE", "BLOCKSIZE"};
constexpr int kMissingInteger = -1;
constexpr int kOldUninstallEntries = 50;
constexpr const char* kOldUninstallEntry = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ST5UNST #";

// A folder as a prefix of file names: given its final backslash unless it is empty, so that an
// absent folder leaves a bare name rather than a path from the drive's root.
std::string FolderPrefix(const std::string& folder) { return folder.empty() ? folder : WithFinalBackslash(folder); }

struct Migration {
    IniSettings& settings;
    ProgramGroups groups;
    std::string mediumFolder;   // "SETUPCD" of the old tree
    std::string programFolder;  // "SOFTWARE"
    std::string coastFolder;    // "COAST"

    bool GroupsDiffer() const { return groups.userGroupFolder != groups.targetGroupFolder; }
    std::string InTargetGroup(const char* link) const { return groups.targetGroupFolder + link; }
    void CreateShortcutOnce(const char* link, const std::string& target, const char* description) const {
        if (!MachineFiles().exists(InTargetGroup(link))) CreateShortcut(target, InTargetGroup(link), description);
    }
};

IniSettings& SettingsObject() {
    auto& settings = Discovery().SettingsObject;
    if (!settings) throw MyException("TALVEN Initialization File not loaded");
    return *settings;
}

void RepairEarlyGridKeys() {
    for (const EarlyGridKey& early : kEarlyGridKeys) {
        const std::string key = LegacyKey(early.key);
        if (!RegistryKeyExists(kCurrentUser, key) || RegistryValueExists(kCurrentUser, key, "DATABASE")) continue;
        const std::string gridKey = LegacyKey(early.code);
        RegistryWriteString(kCurrentUser, key, "DATABASE", early.code);
        RegistryWriteString(kCurrentUser, LegacyKey("DataBase"), early.code, early.title);
        RegistryWriteInteger(kCurrentUser, gridKey, "BLOCKSIZE", 1);
        RegistryWriteInteger(kCurrentUser, gridKey, "LATCELLSIZE", 3);
        RegistryWriteInteger(kCurrentUser, gridKey, "LONCELLSIZE", 3);
        RegistryWriteString(kCurrentUser, gridKey, "KELDPREFIX", "gn");
    }
}

ProgramGroups CurrentProgramGroups() {
    const auto folderExists = [](const std::string& folder) { return MachineFiles().folder_exists(folder); };
    return ProgramGroupsFor(WindowsVersionName(), CurrentUserName(), Discovery().UserType, folderExists);
}

void CopyFolders(Migration& migration) {
    std::vector<std::string> names, values;
    if (!RegistryReadValues(kCurrentUser, LegacyKey("Path"), names, values)) return;
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (names[i] == "SETUPCD") migration.mediumFolder = values[i];
        if (names[i] == "SOFTWARE") migration.programFolder = values[i];
        if (names[i] == "COAST") migration.coastFolder = values[i];
        if (migration.settings.ReadString("Path", names[i], "").empty())
            migration.settings.WriteString("Path", names[i], values[i]);
    }
}

const GridShortcut* GridShortcutOf(const std::string& code) {
    for (const GridShortcut& grid : kGridShortcuts)
        if (code == grid.code) return &grid;
    return nullptr;
}

void CopyGridDatabase(const Migration& migration, const GridShortcut& grid, const std::string& title) {
    const std::string code = grid.code, key = LegacyKey(code);
    migration.settings.WriteString("Database", code, title);
    const std::string prefix = RegistryReadString(kCurrentUser, key, "KELDPREFIX", "");
    if (!prefix.empty()) migration.settings.WriteString(code, "KELDPREFIX", prefix);
    for (const char* name : kGridCellSettings) {
        const int value = RegistryReadInteger(kCurrentUser, key, name, kMissingInteger);
        if (value != kMissingInteger) WriteIniInteger(code, name, value);
    }
    if (!migration.GroupsDiffer()) return;
    migration.CreateShortcutOnce("Grid Converter.lnk", FolderPrefix(migration.programFolder) + "GridConv.exe",
                                 "Grid Converter");
    migration.CreateShortcutOnce(grid.link, FolderPrefix(migration.mediumFolder) + grid.startPage, grid.description);
}

void CopyOtherGridDatabase(const Migration& migration, const std::string& code, const std::string& title) {
    migration.settings.WriteString("Database", code, title);
    std::vector<std::string> names, values;
    if (!RegistryReadValues(kCurrentUser, LegacyKey(code), names, values)) return;
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        migration.settings.WriteString(code, names[i], values[i]);
}

void CopySurveyDatabase(const Migration& migration, const std::string& code, const std::string& title) {
    migration.settings.WriteString("Database", code, title);
    if (migration.GroupsDiffer())
        migration.CreateShortcutOnce("TALVEN Search.lnk", FolderPrefix(migration.programFolder) + "Talven.exe",
                                     "TALVEN Search");
}

bool IsSurveyDatabase(const std::string& code) {
    const std::string family = code.substr(0, 3);
    return family == "TRK" || family == "HYD" || family == "ARO";
}

void CopyDatabase(const Migration& migration, const std::string& code, const std::string& title) {
    if (!migration.settings.ReadString("Database", code, "").empty()) return;
    if (const GridShortcut* grid = GridShortcutOf(code)) CopyGridDatabase(migration, *grid, title);
    else if (code.substr(0, 3) == "GRD") CopyOtherGridDatabase(migration, code, title);
    else if (IsSurveyDatabase(code)) CopySurveyDatabase(migration, code, title);
}

void CopyDatabases(const Migration& migration) {
    std::vector<std::string> codes, titles;
    if (!RegistryReadValues(kCurrentUser, LegacyKey("Database"), codes, titles)) return;
    if (!MachineFiles().folder_exists(migration.groups.targetGroupFolder))
        MachineFiles().create_folder(migration.groups.targetGroupFolder);
    for (std::size_t i = 0; i < codes.size() && i < titles.size(); ++i) CopyDatabase(migration, codes[i], titles[i]);
}

// Only the entries that the old setup toolkit made for the suite's own program.
void RemoveOldUninstallEntries() {
    for (int n = 1; n <= kOldUninstallEntries; ++n) {
        const std::string key = kOldUninstallEntry + std::to_string(n);
        if (!RegistryKeyExists(kLocalMachine, key)) continue;
        if (platform::upper_case(RegistryReadString(kLocalMachine, key, "ApplicationName", "")) == "TALVEN.EXE")
            RegistryDeleteKey(kLocalMachine, key);
    }
}

}  // namespace

bool MigrateLegacySettings() {
    try {
        if (!RegistryKeyExists(kCurrentUser, kLegacyKey)) return false;
        Migration migration{SettingsObject(), {}, {}, {}, {}};
        RepairEarlyGridKeys();
        migration.groups = CurrentProgramGroups();
        RenameOldShortcuts(migration.groups.userGroupFolder);
        CopyFolders(migration);
        CopyDatabases(migration);
        DeleteObsoleteProgramFiles(migration.programFolder);
        DeleteObsoleteCoastlineFiles(migration.coastFolder);
        DeleteSetupToolkitFiles(migration.programFolder);
        ConvertGridFileTypes(FolderPrefix(migration.programFolder));
        RegistryDeleteKey(kCurrentUser, kLegacyKey);
        if (migration.GroupsDiffer()) EmptyAndRemoveFolder(migration.groups.userGroupFolder);
        RemoveOldUninstallEntries();
        migration.settings.UpdateFile();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace talvun
