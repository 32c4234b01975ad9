#pragma once
// Removal of the installed files of one component, and the file and folder primitives the run
// and the legacy migration share.
#include <optional>
#include <string>
#include <string_view>

#include "talvun/component_table.h"
#include "talvun/folder_safety.h"
#include "talvun/machine.h"

namespace talvun {

struct UninstallContext;

// Called once per file-bearing component of [Path], in file order. Decides from the drive class
// whether to remove, ask (network) or leave the component, deletes the component's files by its
// rules, and gives the line for the list box, if any; may set NetworkDeclined and folder_refused
// of the run.
std::optional<std::string> RemoveComponentFiles(UninstallContext& context, Component component,
                                                const std::string& folder);

// True when the folder value of the settings file may be cleaned for its use; a refused value
// that is not empty marks the run's folder_refused.
bool FolderValueAllowed(UninstallContext& context, FolderUse use, const std::string& folder);

// Deletes one file even if it is read-only; false when it is missing or cannot be deleted.
bool DeleteFileForced(platform::WindowsFiles& files, const std::string& path);

// Deletes what can be deleted in a program group folder, then removes the folder; true when it
// was removed. Nothing is touched in a folder that fails IsProgramGroupFolder.
bool EmptyAndRemoveFolder(const Machine& machine, const std::string& folder);

// The last component of a folder path ("C:\a\tlvn\" gives "tlvn").
std::string LastFolderName(const std::string& path);

}  // namespace talvun
