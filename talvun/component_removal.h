#pragma once
// Removal of the installed files of one component, and the file and folder primitives the run
// and the legacy migration share.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Empties and removes the program group named by the settings file and gives its list line: the
// folder must pass the folder rules and hold one of the suite's shortcuts, and on the network the
// user is asked first. A refused folder marks the run's folder_refused.
std::string RemoveProgramGroup(UninstallContext& context, const std::string& group);

// True when the folder value of the settings file may be cleaned for its use; a refused value
// that is not empty marks the run's folder_refused.
bool FolderValueAllowed(UninstallContext& context, FolderUse use, const std::string& folder);

// Deletes the ordinary file `name` of `folder` even if it is read-only, by its name in the folder
// (never a path parsed again); false when it is missing or cannot be deleted.
bool DeleteFileForced(platform::WindowsFiles& files, const std::string& folder, const std::string& name);

// True when the folder shows itself to be the component's: either the component's rules would
// delete nothing in it (nothing of the suite is left there), or it holds one of the component's
// key files (KeyFilePatterns). A folder failing this is another program's or a user's.
bool HoldsComponentOrNothing(const platform::WindowsFiles& files, Component component, const std::string& folder);

// True when the folder holds one of the component's key files as an ordinary file.
bool HoldsKeyFile(const platform::WindowsFiles& files, Component component, const std::string& folder);

// True when the folder holds one of the suite's shortcuts (SuiteShortcutNames), or nothing at all.
bool IsSuiteProgramGroup(const platform::WindowsFiles& files, const std::string& folder);

// Deletes what can be deleted in a program group folder, then removes the folder; true when it
// was removed. Nothing is touched in a folder that fails IsProgramGroupFolder or
// IsSuiteProgramGroup. Names that hold a separator are left, their paths added to `odd_names`.
bool EmptyAndRemoveFolder(const Machine& machine, const std::string& folder,
                          std::vector<std::string>* odd_names = nullptr);

// The last component of a folder path ("C:\a\tlvn\" gives "tlvn").
std::string LastFolderName(const std::string& path);

}  // namespace talvun
