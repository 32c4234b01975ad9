#pragma once
// Which folders the uninstaller may delete files in. A folder value comes from the settings file or
// the old registry tree; an empty, relative or root value would turn a file pattern into a listing
// of the current folder or of a whole drive, so such values are refused before any pattern is used.
#include <functional>
#include <string>
#include <string_view>

#include "talvun/machine.h"

namespace talvun {

// What a folder named by the settings file (or an old release's registry tree) is to be cleaned as.
enum class FolderUse {
    Component,     // a component folder: only the suite's files are deleted in it
    ProgramGroup,  // the program group: emptied and removed
};

// The folder with one final backslash added when it has none.
std::string WithFinalBackslash(std::string_view folder);

// True for "X:\..." or "\\server\share\..." strictly below the root of the drive or share, where no
// component is empty, "." or ".." (nor dots and blanks only, which Windows reads as one of those),
// no component holds a character that Windows refuses in names, and the folder is not the Windows
// folder (compared without regard to case).
bool IsDeletionFolder(std::string_view folder, std::string_view windows_folder);

// IsDeletionFolder against the machine's Windows folder, for a folder whose path passes through no
// symbolic link, junction or other reparse point at any level.
bool IsSafeDeletionFolder(const Machine& machine, std::string_view folder);

// The Windows folder and everything below it hold the system's files, never the suite's
// components. False when `windows_folder` is empty (unknown).
bool IsAtOrBelowWindowsFolder(std::string_view folder, std::string_view windows_folder);

// A user's profile folder, or its Desktop, My Documents or Documents folder: the user's own files
// lie there, and no installation of the suite puts a component into one of them.
bool IsPersonalFolder(std::string_view folder, const std::function<bool(std::string_view)>& is_profile_folder);

// Every version of Windows keeps program groups below a "Start Menu\Programs" folder; the
// Programs folder itself holds every program's shortcuts.
bool IsBelowStartMenuPrograms(std::string_view folder);

// A folder in which a component's files may be deleted: IsSafeDeletionFolder, not at or below
// the Windows folder and not a personal folder of any user of the machine.
bool IsComponentFolder(const Machine& machine, std::string_view folder);

// A folder that may be emptied as the suite's program group: IsSafeDeletionFolder and strictly
// below a "Start Menu\Programs" folder.
bool IsProgramGroupFolder(const Machine& machine, std::string_view folder);

// IsComponentFolder or IsProgramGroupFolder, as the use asks.
bool IsFolderFor(const Machine& machine, FolderUse use, std::string_view folder);

}  // namespace talvun
