#pragma once
// The emulated Windows machine: a folder named by TALVEN_MACHINE holding machine.ini, one folder
// per drive letter (<machine>/C/...), network shares under <machine>/UNC/<server>/<share>/ and
// registry.reg. Windows paths map onto it with names matched without regard to case.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows_system.h"

namespace platform {

// The machine folder, when TALVEN_MACHINE names one.
std::optional<std::string> machine_root();

// Maps a Windows path ("C:\a\b", "\\server\share\x") to a native path below the machine folder.
// Existing names are matched without regard to case; names that do not exist are kept as given.
// "." and ".." levels of a drive or network path stay below its drive or share. A path rooted
// without a drive ("\a") lies on the drive of the current folder when that is a drive of the
// machine, else on C. Any other path resolves against the process's real current folder.
std::string map_windows_path(const std::string& machine, std::string_view windows_path);

// The Windows folder with a final backslash: [Machine] WindowsFolder of machine.ini,
// "C:\WINDOWS\" by default.
std::string machine_windows_folder(const std::string& machine);

// Reads a whole text file; no value when it cannot be read.
std::optional<std::string> read_text_file(const std::string& native_path);

// What a drive letter of the machine holds, as machine.ini [Drives] lists it.
enum class DriveMedium { Fixed, Removable, Remote, CdRom, RamDisk, Unknown, NotReady };

// machine.ini: [Machine] WindowsFolder, UserName, Platform (NT, 95 or WIN32S) and Version
// (major.minor); [Drives] one key per drive letter with fixed, removable, remote, cdrom, ramdisk,
// unknown or notready. Keys and words match without regard to case; a value that cannot be read
// counts as absent.
struct MachineConfig {
    std::string windows_folder = "C:\\WINDOWS\\";  // as written, without a backslash added
    std::optional<std::string> user_name;          // none: the login name
    WindowsVersion version;
    std::map<char, DriveMedium> drives;            // upper-case letters
};

MachineConfig read_machine_config(const std::string& machine);

// The folder of a drive letter on the machine (<machine>/<LETTER>).
std::string drive_folder(const std::string& machine, char letter);

// How a Windows path addresses its location.
struct WindowsPathParts {
    enum class Kind { Drive, Network, Relative } kind = Kind::Relative;
    char drive = 0;                   // upper-case letter of a drive path
    std::vector<std::string> levels;  // names below the drive root, the server or the current folder
    bool rooted = false;              // "\a": rooted on the current drive
};

WindowsPathParts split_windows_path(std::string_view windows_path);

// True when a level of a drive or network path below its drive or share root is a symbolic link
// on the machine (levels that do not exist end the look). False for a relative path.
bool windows_path_passes_link(const std::string& machine, std::string_view windows_path);

// Opens the folder of a drive or network path level by level below its drive or share root,
// following no symbolic link on the way, names matched without regard to case; -1 when a level
// is missing, is not a folder or is a link, or the path is relative. The caller closes it.
int open_windows_folder(const std::string& machine, std::string_view windows_path);

// The stored name of the entry of an open folder that matches `name` without regard to case (the
// name itself when it exists as given); none when there is none.
std::optional<std::string> stored_name_in(int folder, const std::string& name);

}  // namespace platform
