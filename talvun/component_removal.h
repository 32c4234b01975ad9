#pragma once
// Removal of the installed files of one component and the file and folder primitives the run
// and the legacy migration share.
#include <string>
#include <string_view>

namespace talvun {

// Called once per recognised [Path] entry (index 1 to 4), in file order. Decides from the drive
// kind whether to remove, ask (network) or leave the component, deletes the component's files by
// its rules, and appends at most one line to the list box; may set CurrentRun().NetworkDeclined.
void RemoveComponentFiles(int index, const std::string& folder);

// True when the folder value of the settings file passes the rule (IsComponentFolder,
// IsProgramGroupFolder); a refused value that is not empty marks CurrentRun().FolderRefused.
bool FolderValueAllowed(const std::string& folder, bool (*rule)(std::string_view));

// Deletes one file even if it is read-only; false when it is missing or cannot be deleted.
bool DeleteFileForced(const std::string& path);

// Deletes what can be deleted in a program group folder, then removes the folder; true when it
// was removed. Nothing is touched in a folder that fails IsProgramGroupFolder.
bool EmptyAndRemoveFolder(const std::string& folder);

// The last component of a folder path ("C:\a\tlvn\" gives "tlvn").
std::string LastFolderName(const std::string& path);

}  // namespace talvun
