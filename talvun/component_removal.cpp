/*
 * Removes one installed component's files, or the suite's Start-menu program group, after a series
 * of checks, and returns the line to show. RemoveComponentFiles classifies the drive first and
 * leaves CD/DVD, unready and removable drives alone. It then checks that the folder value is
 * allowed and that the folder holds a key file of the component whenever anything would be
 * deleted, and it asks before touching a network folder. Refusals and declines are recorded in
 * context.run. Names that are not plain ordinary files are collected in odd_names instead of being
 * deleted, and files are deleted only when a DeletionRule matches them.
 */
#include "talvun/component_removal.h"

#include <exception>

#include "platform/text_case.h"
#include "platform/windows_path.h"
#include "talvun/deletion_rules.h"
#include "talvun/dialogs.h"
#include "talvun/ordinary_files.h"
#include "talvun/texts.h"
#include "talvun/uninstall_context.h"
#include "talvun/windows_info.h"

namespace talvun {
namespace {

namespace file_attr = platform::file_attr;

std::string Line(std::string_view beginning, Component component) {
    return std::string(beginning).append(ComponentTitle(component));
}

// Beyond the rules of the components: every file of the help subfolder, and the volume index of
// the hydrographic inventory.
constexpr DeletionRule kHelpFiles{"*.*", {}};
constexpr DeletionRule kVolumeIndex{"hydven.ccd", {}};

// `folder` ends with a backslash. Of the odd names listed, those the rule would delete are reported.
void DeleteListedFiles(platform::WindowsFiles& files, const std::string& folder, const DeletionRule& rule,
                       std::vector<std::string>* odd_names) {
    // Names that ListOrdinaryFiles returns in odd instead of in its main list are never deleted
    // here; they are only reported, and only when the rule would have matched them.
    std::vector<std::string> odd;
    for (const std::string& name : ListOrdinaryFiles(files, folder + std::string(rule.listing_pattern), &odd))
        if (RuleDeletes(rule, name)) DeleteFileForced(files, folder, name);
    if (!odd_names) return;
    for (const std::string& path : odd)
        if (RuleDeletes(rule, path)) odd_names->push_back(path);
}

// Deletes nothing: returns true at the first listed name the rule matches, and false when nothing
// matches.
bool ListsAnythingDeleted(const platform::WindowsFiles& files, const std::string& folder, const DeletionRule& rule) {
    for (const std::string& name : ListOrdinaryFiles(files, folder + std::string(rule.listing_pattern)))
        if (RuleDeletes(rule, name)) return true;
    return false;
}

// The help files live in their own subfolder, which goes when nothing else is left in it.
void DeleteHelpFolder(platform::WindowsFiles& files, const std::string& software_folder,
                      std::vector<std::string>* odd_names) {
    const std::string help = software_folder + "help\\";
    if (!IsRealFolder(files, help)) return;
    DeleteListedFiles(files, help, kHelpFiles, odd_names);
    // The result of remove_folder is not checked, so a help folder that still holds entries does
    // not make the removal fail.
    files.remove_folder(help);
}

void DeleteComponentFiles(platform::WindowsFiles& files, Component component, const std::string& folder,
                          std::vector<std::string>* odd_names) {
    const DeletionRule* rule = DeletionRuleFor(component);
    if (!rule) return;
    DeleteListedFiles(files, folder, *rule, odd_names);
    if (component == Component::Software) DeleteHelpFolder(files, folder, odd_names);
    // Listed like every other file of a component folder, so that a hidden or system copy stays.
    if (component == Component::HydrographicInventory) DeleteListedFiles(files, folder, kVolumeIndex, odd_names);
}

// Follows DeleteComponentFiles check for check, so HoldsComponentOrNothing judges exactly the
// files that deletion would touch.
bool WouldDeleteAnything(const platform::WindowsFiles& files, Component component, const std::string& folder) {
    const DeletionRule* rule = DeletionRuleFor(component);
    if (!rule) return false;
    if (ListsAnythingDeleted(files, folder, *rule)) return true;
    const std::string help = folder + "help\\";
    if (component == Component::Software && IsRealFolder(files, help) && ListsAnythingDeleted(files, help, kHelpFiles))
        return true;
    return component == Component::HydrographicInventory && ListsAnythingDeleted(files, folder, kVolumeIndex);
}

// A "tlvn" folder whose parent holds the medium's volume marker is a copy of the CD/DVD.
bool IsCopyOfMedium(const platform::WindowsFiles& files, const std::string& folder) {
    // LastFolderName ignores a final backslash, and the comparison ignores case, so `D:\TLVN\`
    // also counts.
    if (platform::lower_case(LastFolderName(folder)) != "tlvn") return false;
    const std::string with_backslash = WithFinalBackslash(folder);
    // Drops the five characters `tlvn\` from the end, leaving the parent with its own backslash:
    // `D:\data\tlvn\` gives `D:\data\`.
    const std::string parent = with_backslash.substr(0, with_backslash.size() - 5);
    return files.file_exists(parent + "cdrven.vol");
}

DriveClass ComponentDriveClass(const Machine& machine, const std::string& folder) {
    const DriveClass drive = DriveKind(machine.system, folder);
    // A real CD/DVD keeps its class, because it is left silently anyway; only a copy on another
    // kind of drive becomes CopyOfMedium.
    if (drive != DriveClass::CdDvd && IsCopyOfMedium(machine.files, folder)) return DriveClass::CopyOfMedium;
    return drive;
}

bool IsLeftSilently(DriveClass drive) {
    return drive == DriveClass::CdDvd || drive == DriveClass::NotReady || drive == DriveClass::Removable;
}

bool IsOnNetwork(DriveClass drive) { return drive == DriveClass::NetworkPath || drive == DriveClass::Remote; }

bool UserAgreesToNetworkDeletion(platform::Dialogs& dialogs, std::string_view title) {
    std::string question(title);
    question.append(" files found on your Windows Network.");
    question.append(kLineBreak).append(kLineBreak).append("Do you wish to delete these Network files?");
    return AskWarning(dialogs, question);
}

}  // namespace

std::optional<std::string> RemoveComponentFiles(UninstallContext& context, Component component,
                                                const std::string& folder) {
    Machine& machine = context.machine;
    const DriveClass drive = ComponentDriveClass(machine, folder);
    // Folders on these drives give no line at all.
    if (IsLeftSilently(drive)) return std::nullopt;
    if (drive == DriveClass::CopyOfMedium) return Line(kCopyOfMediumLine, component);
    if (!FolderValueAllowed(context, FolderUse::Component, folder)) return Line(kInvalidFolderLine, component);
    const std::string with_backslash = WithFinalBackslash(folder);
    // A folder passes if nothing in it would be deleted or if it holds a key file; matching files
    // with no key file mark it as not the suite's, and it is refused.
    if (!HoldsComponentOrNothing(machine.files, component, with_backslash)) {
        context.run.folder_refused = true;
        return Line(kNotSuiteFolderLine, component);
    }
    // The network question comes after every check that needs no answer, so the user is asked only
    // about folders that would really be emptied.
    if (IsOnNetwork(drive) && !UserAgreesToNetworkDeletion(machine.dialogs, ComponentTitle(component))) {
        context.run.NetworkDeclined = true;
        return Line(kNetworkDeclinedLine, component);
    }
    DeleteComponentFiles(machine.files, component, with_backslash, &context.run.odd_names);
    return Line(kUninstalledLine, component);
}

std::string RemoveProgramGroup(UninstallContext& context, const std::string& group) {
    Machine& machine = context.machine;
    if (!FolderValueAllowed(context, FolderUse::ProgramGroup, group)) return std::string(kGroupNotRemovedLine);
    // An empty folder counts as the suite's group here.
    if (!IsSuiteProgramGroup(machine.files, WithFinalBackslash(group))) {
        context.run.folder_refused = true;
        return std::string(kGroupNotRemovedLine);
    }
    if (IsOnNetwork(DriveKind(machine.system, group)) && !UserAgreesToNetworkDeletion(machine.dialogs, kGroupTitle)) {
        context.run.NetworkDeclined = true;
        return std::string(kNetworkDeclinedLine).append(kGroupTitle);
    }
    // The removed line is shown only when the folder was emptied and then deleted; any failure
    // gives the not-removed line.
    return EmptyAndRemoveFolder(machine, group, &context.run.odd_names) ? std::string(kGroupRemovedLine)
                                                                       : std::string(kGroupNotRemovedLine);
}

bool FolderValueAllowed(UninstallContext& context, FolderUse use, const std::string& folder) {
    const bool allowed = IsFolderFor(context.machine, use, folder);
    // An empty value names no installed files, so refusing it leaves nothing behind.
    if (!allowed && !folder.empty()) context.run.folder_refused = true;
    return allowed;
}

bool DeleteFileForced(platform::WindowsFiles& files, const std::string& folder, const std::string& name) {
    try {
        const std::string path = platform::entry_path(folder, name);
        // A name with path parts, or a file that is not there, is not deleted, and false is
        // returned.
        if (!platform::is_single_name(name) || !files.file_exists(path)) return false;
        const auto attributes = files.get_attributes(path);
        // Only the read-only bit is cleared, keeping the other attributes, so that this bit does
        // not stop the forced delete.
        if (attributes && (*attributes & file_attr::kReadOnly))
            files.set_attributes(path, *attributes & ~file_attr::kReadOnly);
        return files.delete_file_in(folder, name, true);
    } catch (const std::exception&) {
        return false;
    }
}

bool HoldsComponentOrNothing(const platform::WindowsFiles& files, Component component, const std::string& folder) {
    // Example: a folder holding only unrelated files passes because nothing would be deleted; one
    // holding a matching file but no key file fails.
    return !WouldDeleteAnything(files, component, folder) || HoldsKeyFile(files, component, folder);
}

bool HoldsKeyFile(const platform::WindowsFiles& files, Component component, const std::string& folder) {
    for (std::string_view pattern : KeyFilePatterns(component))
        if (!ListOrdinaryFiles(files, folder + std::string(pattern)).empty()) return true;
    return false;
}

bool IsSuiteProgramGroup(const platform::WindowsFiles& files, const std::string& folder) {
    const std::vector<platform::FoundFile> entries = files.list(WithFinalBackslash(folder) + "*");
    // An empty folder is taken as the suite's, because removing it deletes nothing.
    if (entries.empty()) return true;
    for (const platform::FoundFile& entry : entries) {
        // Subfolders are skipped; a single shortcut with a suite name, in any letter case, is
        // enough.
        if (entry.attributes & file_attr::kDirectory) continue;
        for (std::string_view shortcut : SuiteShortcutNames())
            if (platform::equal_ignoring_case(entry.name, shortcut)) return true;
    }
    return false;
}

bool EmptyAndRemoveFolder(const Machine& machine, const std::string& folder, std::vector<std::string>* odd_names) {
    if (!IsProgramGroupFolder(machine, folder)) return false;
    platform::WindowsFiles& files = machine.files;
    const std::string with_backslash = WithFinalBackslash(folder);
    // A linked folder would have its target's files deleted: only a real folder is emptied.
    if (!IsRealFolder(files, with_backslash) || !IsSuiteProgramGroup(files, with_backslash)) return false;
    for (const platform::FoundFile& entry : files.list(with_backslash + "*")) {
        // Subfolders and read-only files are left in place; unlike DeleteFileForced, this loop
        // does not clear the read-only bit.
        if (entry.attributes & (file_attr::kDirectory | file_attr::kReadOnly)) continue;
        // Entries whose name is not a single name are reported instead of deleted.
        if (platform::is_single_name(entry.name))
            files.delete_file_in(with_backslash, entry.name, false);
        else if (odd_names)
            odd_names->push_back(with_backslash + entry.name);
    }
    return files.remove_folder(with_backslash);
}

std::string LastFolderName(const std::string& path) {
    std::string_view text = path;
    // A final backslash is dropped first, and both kinds of separator are split on, so
    // `C:\a\tlvn\` and `C:/a/tlvn` both give `tlvn`.
    if (!text.empty() && text.back() == '\\') text.remove_suffix(1);
    const auto separator = text.find_last_of("\\/");
    return std::string(separator == std::string_view::npos ? text : text.substr(separator + 1));
}

}  // namespace talvun
