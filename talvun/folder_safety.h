#pragma once
// Which folders the uninstaller may delete files in. A folder value comes from the settings file or
// the old registry tree; an empty, relative or root value would turn a file pattern into a listing
// of the current folder or of a whole drive, so such values are refused before any pattern is used.
#include <string>
#include <string_view>

namespace talvun {

// The folder with one final backslash added when it has none.
std::string WithFinalBackslash(std::string_view folder);

// True for "X:\..." or "\\server\share\..." strictly below the root of the drive or share, where no
// component is empty, "." or ".." (nor dots and blanks only, which Windows reads as one of those),
// no component holds a character that Windows refuses in names, and the folder is not the Windows
// folder (compared without regard to case).
bool IsDeletionFolder(std::string_view folder, std::string_view windowsFolder);

// IsDeletionFolder against the machine's Windows folder, for a folder that is not a symbolic link.
bool IsSafeDeletionFolder(std::string_view folder);

}  // namespace talvun
