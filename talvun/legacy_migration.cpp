/*
 * Moves the settings an older release kept under the current user's registry into the settings
 * file, then clears away what that release left behind. MigrateLegacySettings runs one Migration
 * over the UninstallContext, but only when the old tree exists. Run repairs early grid keys, works
 * out the program groups and copies folder and database values, creating shortcuts in the target
 * group where the groups differ. It then deletes obsolete files and grid registrations and writes
 * the settings file; only after that does it delete the old tree, the old group and the old
 * uninstall entries. The folders read from the old tree are kept on the Migration and feed the
 * later file, shortcut and file-type steps.
 */
#include "talvun/legacy_migration.h"

#include <array>
#include <exception>
#include <vector>

#include "platform/text_case.h"
#include "talvun/component_removal.h"
#include "talvun/dialogs.h"
#include "talvun/file_types.h"
#include "talvun/folder_safety.h"
#include "talvun/legacy_files.h"
#include "talvun/texts.h"
#include "talvun/uninstall_context.h"
#include "talvun/windows_info.h"

namespace talvun {
namespace {

using platform::RegistryRoot;

// The settings tree of older releases.
constexpr std::string_view kLegacyKey = "\\Software\\VB and VBA Program Settings\\TALVEN";

// LegacyKey("Path") gives the old tree's key followed by "\Path".
std::string LegacyKey(std::string_view below) {
    std::string key(kLegacyKey);
    return key.append("\\").append(below);
}

struct EarlyGridKey {
    const char* key;
    const char* code;
    const char* title;
};

// Early releases kept grid settings under these keys without a DATABASE value. Two of them share
// one code, so repairing both writes the same values twice.
constexpr std::array<EarlyGridKey, 3> kEarlyGridKeys = {{
    {"GRDVEN01", "GRDCEM", "US Coastal Elevation Model 3 Second Grids"},
    {"GRDVEN02", "GRDCEM", "US Coastal Elevation Model 3 Second Grids"},
    {"GRDVENG1", "GRDILB", "Inland Lakes Bathymetry 3 Second Grids"},
}};

struct GridShortcut {
    const char* code;
    const char* link;
    const char* start_page;
    const char* description;
};

// Grid codes that get shortcuts: a match sends the code to CopyGridDatabase, and the link, start
// page and description become the shortcut.
constexpr std::array<GridShortcut, 3> kGridShortcuts = {{
    {"GRDCEM", "Coastal Elevation Model.lnk", "STARTCEM.HTM", "Coastal Elevation Model"},
    {"GRDILB", "Inland Lakes Bathymetry.lnk", "STARTILB.HTM", "Inland Lakes Bathymetry"},
    {"GRDWD2", "WRLD2 Gridded Elevations.lnk", "STARTWD2.HTM", "WRLD2 Gridded Elevations"},
}};

// Integer settings copied for each grid that has a shortcut entry.
constexpr std::array<const char*, 3> kGridCellSettings = {"LATCELLSIZE", "LONCELLSIZE", "BLOCKSIZE"};
// Fallback for a missing integer; a stored value equal to it is also treated as missing and not
// copied.
constexpr int kMissingInteger = -1;
// Upper bound of the numbered uninstall entries probed; entries numbered above it are never looked
// at.
constexpr int kOldUninstallEntries = 50;

// A folder as a prefix of file names: given its final backslash unless it is empty, so that an
// absent folder leaves a bare name rather than a path from the drive's root.
std::string FolderPrefix(const std::string& folder) { return folder.empty() ? folder : WithFinalBackslash(folder); }

// One migration: the machine, the settings object it copies into and what it learns on the way.
class Migration {
public:
    // The odd-name and created-shortcut lists are held by reference into the context's run, so
    // what the migration adds outlives it.
    Migration(UninstallContext& context, IniSettings& settings)
        : machine_(context.machine), discovery_(context.discovery), settings_(settings),
          odd_names_(context.run.odd_names), created_shortcuts_(context.run.created_shortcuts) {}

    void Run() {
        // Runs first, so the values it writes are in the old tree when the copy steps read it.
        RepairEarlyGridKeys();
        // The folder test is passed as a callback that asks the machine's files.
        groups_ = ProgramGroupsFor(WindowsVersionName(machine_.system), CurrentUserName(machine_.system),
                                   discovery_.UserType,
                                   [&](const std::string& folder) { return machine_.files.folder_exists(folder); });
        // Old shortcuts are renamed in the user's group before any new ones are made in the target
        // group.
        RenameOldShortcuts(machine_, groups_.UserGroupFolder);
        // Must come before CopyDatabases and the file steps: it sets the program, medium and coast
        // folders they join names to. A folder absent from the old tree stays empty, and the file
        // steps then refuse it.
        CopyFolders();
        CopyDatabases();
        DeleteObsoleteProgramFiles(machine_, program_folder_);
        DeleteObsoleteCoastlineFiles(machine_, coast_folder_);
        DeleteSetupToolkitFiles(machine_, program_folder_, &odd_names_);
        // FolderPrefix supplies the final backslash that ConvertGridFileTypes expects; with no
        // program folder, the command holds the bare program name.
        ConvertGridFileTypes(machine_.registry, machine_.dialogs, FolderPrefix(program_folder_));
        // The settings file holds what was copied before the old tree that held it goes: a failed
        // write then loses nothing.
        settings_.update_file();
        // Deletes the whole old tree, including the keys the repair step wrote.
        DeleteKey(RegistryRoot::CurrentUser, std::string(kLegacyKey));
        // The old group is emptied and removed only when the target group is another folder, after
        // the shortcuts needed there were created.
        if (GroupsDiffer()) EmptyAndRemoveFolder(machine_, groups_.UserGroupFolder, &odd_names_);
        RemoveOldUninstallEntries();
    }

private:
    // The registry operations of the migration, each alert shown as it comes.
    bool KeyExists(RegistryRoot root, const std::string& key) {
        return Shown(machine_.dialogs, RegistryKeyExists(machine_.registry, root, key));
    }
    void DeleteKey(RegistryRoot root, const std::string& key) {
        Shown(machine_.dialogs, RegistryDeleteKey(machine_.registry, root, key));
    }
    std::vector<NamedText> OldTextValues(const std::string& key) {
        return Shown(machine_.dialogs, RegistryReadValues(machine_.registry, RegistryRoot::CurrentUser, key));
    }

    // Equal folders mean the user's group is already the target: no shortcuts are made and the
    // group is not removed.
    bool GroupsDiffer() const { return groups_.UserGroupFolder != groups_.TargetGroupFolder; }

    // Joins the link name to the target group folder as it stands, without adding a backslash.
    void CreateShortcutOnce(std::string_view link, const std::string& target, const char* description) {
        const std::string path = groups_.TargetGroupFolder + std::string(link);
        // An existing link is left and not recorded, so a link shared by several databases is made
        // once.
        if (machine_.files.exists(path)) return;
        // Read before creation, so the record keeps whether the target was there before the
        // shortcut was made.
        const bool target_existed = machine_.files.exists(target);
        // A failed creation records nothing.
        if (!CreateShortcut(machine_.shell_links, target, path, description)) return;
        // The record holds the group with a final backslash, the link name, the target, whether
        // this migration created the group folder, and whether the target existed.
        created_shortcuts_.push_back(CreatedShortcut{WithFinalBackslash(groups_.TargetGroupFolder), std::string(link),
                                                     target, group_created_, target_existed});
    }

    void RepairEarlyGridKeys() {
        platform::Registry& registry = machine_.registry;
        for (const EarlyGridKey& early : kEarlyGridKeys) {
            const std::string key = LegacyKey(early.key);
            // A key that is absent, or that already names its database, is left; only early keys
            // lacking DATABASE are filled in.
            if (!KeyExists(RegistryRoot::CurrentUser, key) ||
                Shown(machine_.dialogs, RegistryValueExists(registry, RegistryRoot::CurrentUser, key, "DATABASE")))
                continue;
            const std::string grid_key = LegacyKey(early.code);
            // The key is pointed at its code, the code gets its title among the databases, and the
            // code's own key gets block size 1, cell sizes 3 and a prefix: the values
            // CopyGridDatabase reads for that code.
            RegistryWriteString(registry, RegistryRoot::CurrentUser, key, "DATABASE", early.code);
            RegistryWriteString(registry, RegistryRoot::CurrentUser, LegacyKey("DataBase"), early.code, early.title);
            RegistryWriteInteger(registry, RegistryRoot::CurrentUser, grid_key, "BLOCKSIZE", 1);
            RegistryWriteInteger(registry, RegistryRoot::CurrentUser, grid_key, "LATCELLSIZE", 3);
            RegistryWriteInteger(registry, RegistryRoot::CurrentUser, grid_key, "LONCELLSIZE", 3);
            RegistryWriteString(registry, RegistryRoot::CurrentUser, grid_key, "KELDPREFIX", "gn");
        }
    }

    void CopyFolders() {
        for (const NamedText& folder : OldTextValues(LegacyKey("Path"))) {
            // The three folders are remembered from the old tree whether or not the settings file
            // already has a value for them.
            if (folder.name == "SETUPCD") medium_folder_ = folder.text;
            if (folder.name == kSoftwareKey) program_folder_ = folder.text;
            if (folder.name == "COAST") coast_folder_ = folder.text;
            // A value is copied only into an empty or absent setting: with SOFTWARE already set in
            // the file, the file keeps its folder while program_folder_ still holds the old
            // tree's.
            if (settings_.read_string(kPathSection, folder.name, "").empty())
                settings_.write_string(kPathSection, folder.name, folder.text);
        }
    }

    void CopyDatabases() {
        const std::vector<NamedText> databases = OldTextValues(LegacyKey("Database"));
        // Without databases, no group folder is made and no shortcuts follow.
        if (databases.empty()) return;
        // The target group is made before any shortcut goes into it; group_created_ keeps whether
        // this call made it.
        if (!machine_.files.folder_exists(groups_.TargetGroupFolder))
            group_created_ = machine_.files.create_folder(groups_.TargetGroupFolder);
        for (const NamedText& database : databases) CopyDatabase(database.name, database.text);
    }

    void CopyDatabase(const std::string& code, const std::string& title) {
        // A database already in the settings file is left, together with its settings and
        // shortcuts.
        if (!settings_.read_string(kDatabaseSection, code, "").empty()) return;
        // The family is the first three characters, and a shorter code is taken whole. "GRDCEM"
        // has a shortcut entry; another "GRD" code goes to CopyOtherGridDatabase, and "TRK01" goes
        // to CopySurveyDatabase. A code of any other family is not copied at all.
        const std::string family = code.substr(0, 3);
        if (const GridShortcut* grid = GridShortcutOf(code)) CopyGridDatabase(*grid, title);
        else if (family == "GRD") CopyOtherGridDatabase(code, title);
        else if (family == "TRK" || family == "HYD" || family == "ARO") CopySurveyDatabase(code, title);
    }

    static const GridShortcut* GridShortcutOf(const std::string& code) {
        for (const GridShortcut& grid : kGridShortcuts)
            if (code == grid.code) return &grid;
        return nullptr;
    }

    void CopyGridDatabase(const GridShortcut& grid, const std::string& title) {
        const std::string code = grid.code, key = LegacyKey(code);
        settings_.write_string(kDatabaseSection, code, title);
        const std::string prefix = Shown(
            machine_.dialogs, RegistryReadString(machine_.registry, RegistryRoot::CurrentUser, key, "KELDPREFIX", ""));
        // An empty prefix is not written.
        if (!prefix.empty()) settings_.write_string(code, "KELDPREFIX", prefix);
        for (const char* name : kGridCellSettings) {
            const int value = Shown(machine_.dialogs, RegistryReadInteger(machine_.registry, RegistryRoot::CurrentUser,
                                                                          key, name, kMissingInteger));
            // Written through WriteIniInteger with the discovery state rather than through the
            // settings object.
            if (value != kMissingInteger) WriteIniInteger(discovery_, code, name, value);
        }
        // The converter shortcut is shared by the grid databases; CreateShortcutOnce makes it only
        // for the first of them.
        if (!GroupsDiffer()) return;
        CreateShortcutOnce(kGridConverterLink, FolderPrefix(program_folder_) + std::string(kGridConverterProgram),
                           "Grid Converter");
        // The start page lies in the old setup medium's folder.
        CreateShortcutOnce(grid.link, FolderPrefix(medium_folder_) + grid.start_page, grid.description);
    }

    void CopyOtherGridDatabase(const std::string& code, const std::string& title) {
        settings_.write_string(kDatabaseSection, code, title);
        // Every value of the code's old key is copied into a section named by the code, replacing
        // entries of the same name.
        for (const NamedText& setting : OldTextValues(LegacyKey(code))) settings_.write_string(code, setting.name, setting.text);
    }

    void CopySurveyDatabase(const std::string& code, const std::string& title) {
        settings_.write_string(kDatabaseSection, code, title);
        // The search shortcut points into the old program folder.
        if (GroupsDiffer()) CreateShortcutOnce(kSearchLink, FolderPrefix(program_folder_) + "Talven.exe", "TALVEN Search");
    }

    // Only the entries that the old setup toolkit made for the suite's own program.
    void RemoveOldUninstallEntries() {
        for (int n = 1; n <= kOldUninstallEntries; ++n) {
            // Keys are probed from "ST5UNST #1" to "ST5UNST #50" below the uninstall entries.
            const std::string key = std::string(kUninstallEntries) + "ST5UNST #" + std::to_string(n);
            if (!KeyExists(RegistryRoot::LocalMachine, key)) continue;
            const std::string application = Shown(machine_.dialogs, RegistryReadString(machine_.registry, RegistryRoot::LocalMachine,
                                                                                   key, "ApplicationName", ""));
            // The name is compared in upper case, so any letter case of the program's name
            // matches; entries of other programs stay.
            if (platform::upper_case(application) == "TALVEN.EXE") DeleteKey(RegistryRoot::LocalMachine, key);
        }
    }

    Machine& machine_;
    DiscoveryState& discovery_;
    IniSettings& settings_;
    std::vector<std::string>& odd_names_;
    std::vector<CreatedShortcut>& created_shortcuts_;
    // Stays false unless CopyDatabases created the target group folder.
    bool group_created_ = false;
    ProgramGroups groups_;
    std::string medium_folder_;   // "SETUPCD" of the old tree
    std::string program_folder_;  // "SOFTWARE"
    std::string coast_folder_;    // "COAST"
};

}  // namespace

bool MigrateLegacySettings(UninstallContext& context) {
    try {
        // Without the old tree there is nothing to migrate, and false is returned.
        if (!Shown(context.machine.dialogs,
                   RegistryKeyExists(context.machine.registry, RegistryRoot::CurrentUser, kLegacyKey)))
            return false;
        // A std::exception thrown during the run gives false; steps already done before it are not
        // undone.
        Migration(context, LoadedSettings(context.discovery)).Run();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LegacySettingsLeft(UninstallContext& context) {
    // False whenever the settings file cannot be written, whatever the registry holds.
    return context.discovery.SettingsWritable &&
           Shown(context.machine.dialogs,
                 RegistryKeyExists(context.machine.registry, RegistryRoot::CurrentUser, kLegacyKey));
}

bool CreateShortcut(platform::ShellLinks& links, const std::string& target, const std::string& link,
                    const std::string& description) {
    try {
        // An exception from the shell links is reported as false, so CreateShortcutOnce records
        // nothing.
        return links.create_shortcut(link, target, description);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace talvun
