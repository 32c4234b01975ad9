#include "talvun/component_removal.h"

#include <cctype>
#include <string_view>

#include "platform/text_case.h"
#include "platform/windows_files.h"
#include "talvun/component_table.h"
#include "talvun/deletion_rules.h"
#include "talvun/dialogs.h"
#include "talvun/folder_safety.h"
#include "talvun/ordinary_files.h"
#include "talvun/platform_services.h"
#include "talvun/run_state.h"
#include "talvun/windows_info.h"

namespace talvun {
namespace {

namespace file_attr = platform::file_attr;

// `folder` ends with a backslash.
void DeleteListedFiles(const std::string& folder, const DeletionRule& rule) {
    for (const std::string& name : ListOrdinaryFiles(folder + rule.listingPattern))
        if (RuleDeletes(rule, name)) DeleteFileForced(folder + name);
}

// The help files live in their own subfolder, which goes when nothing else is left in it.
void DeleteHelpFolder(const std::string& softwareFolder) {
    const std::string help = softwareFolder + "help\\";
    if (!IsRealFolder(help)) return;
    DeleteListedFiles(help, DeletionRule{"*.*", {}});
    MachineFiles().remove_folder(help);
}

void DeleteComponentFiles(int index, const std::string& folder) {
    const DeletionRule* rule = DeletionRuleFor(index);
    if (!rule) return;
    DeleteListedFiles(folder, *rule);
    if (index == kSoftwareComponent) DeleteHelpFolder(folder);
    // Listed like every other file of a component folder, so that a hidden or system copy stays.
    if (index == kHydrographicComponent) DeleteListedFiles(folder, DeletionRule{"hydven.ccd", {}});
}

// A "tlvn" folder whose parent holds the medium's volume marker is a copy of the CD/DVD.
bool IsCopyOfMedium(const std::string& folder) {
    if (platform::lower_case(LastFolderName(folder)) != "tlvn") return false;
    const std::string withBackslash = WithFinalBackslash(folder);
    const std::string parent = withBackslash.substr(0, withBackslash.size() - 5);
    return MachineFiles().file_exists(parent + "cdrven.vol");
}

int ComponentDriveKind(const std::string& folder) {
    const int kind = DriveKind(folder);
    if (kind != drive_kind::kCdDvd && IsCopyOfMedium(folder)) return drive_kind::kCopyOfMedium;
    return kind;
}

bool IsLeftSilently(int kind) {
    return kind == drive_kind::kCdDvd || kind == drive_kind::kNotReady || kind == drive_kind::kRemovable;
}

bool IsOnNetwork(int kind) { return kind == drive_kind::kNetworkPath || kind == drive_kind::kRemote; }

bool UserAgreesToNetworkDeletion(const std::string& title) {
    std::string question = title + " files found on your Windows Network.";
    question.append(kLineBreak).append(kLineBreak).append("Do you wish to delete these Network files?");
    return AskWarning(question);
}

}  // namespace

void RemoveComponentFiles(int index, const std::string& folder) {
    const std::string& title = ComponentTitle(index);
    const int kind = ComponentDriveKind(folder);
    if (IsLeftSilently(kind)) return;
    if (kind == drive_kind::kCopyOfMedium) {
        AppendMessage("No Uninstall (Copy of CD/DVD): " + title);
        return;
    }
    if (!FolderValueAllowed(folder, IsComponentFolder)) {
        AppendMessage("No Uninstall (Invalid Folder): " + title);
        return;
    }
    if (IsOnNetwork(kind) && !UserAgreesToNetworkDeletion(title)) {
        CurrentRun().NetworkDeclined = true;
        AppendMessage("No Uninstall (Network): " + title);
        return;
    }
    DeleteComponentFiles(index, WithFinalBackslash(folder));
    AppendMessage("UNINSTALLED: " + title);
}

bool FolderValueAllowed(const std::string& folder, bool (*rule)(std::string_view)) {
    const bool allowed = rule(folder);
    // An empty value names no installed files, so refusing it leaves nothing behind.
    if (!allowed && !folder.empty()) CurrentRun().FolderRefused = true;
    return allowed;
}

bool DeleteFileForced(const std::string& path) {
    try {
        platform::WindowsFiles& files = MachineFiles();
        if (!files.file_exists(path)) return false;
        const auto attributes = files.get_attributes(path);
        if (attributes && (*attributes & file_attr::kReadOnly))
            files.set_attributes(path, *attributes & ~file_attr::kReadOnly);
        return files.delete_file(path);
    } catch (const std::exception&) {
        return false;
    }
}

bool EmptyAndRemoveFolder(const std::string& folder) {
    if (!IsProgramGroupFolder(folder)) return false;
    const std::string withBackslash = WithFinalBackslash(folder);
    // A linked folder would have its target's files deleted: only a real folder is emptied.
    if (!IsRealFolder(withBackslash)) return false;
    platform::WindowsFiles& files = MachineFiles();
    for (const platform::FoundFile& entry : files.list(withBackslash + "*")) {
        if (entry.attributes & (file_attr::kDirectory | file_attr::kReadOnly)) continue;
        files.delete_file(withBackslash + entry.name);
    }
    return files.remove_folder(withBackslash);
}

std::string LastFolderName(const std::string& path) {
    std::string_view text = path;
    if (!text.empty() && text.back() == '\\') text.remove_suffix(1);
    const auto separator = text.find_last_of("\\/");
    return std::string(separator == std::string_view::npos ? text : text.substr(separator + 1));
}

}  // namespace talvun
