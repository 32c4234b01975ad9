#pragma once
// Small services of the machine the uninstaller runs on: the Windows folder, the user name, the
// Windows version name and the classification of a path's drive.
#include <string>
#include <string_view>

#include "platform/windows_system.h"

namespace talvun {

// What DriveKind tells of a path: the platform's drive types (0 to 6) and three classes of the
// program's own, numbered as the suite has always numbered them.
enum class DriveClass {
    Undetermined = platform::drive_type::kUnknown,
    NoRootFolder = platform::drive_type::kNoRootFolder,
    Removable = platform::drive_type::kRemovable,
    Fixed = platform::drive_type::kFixed,
    Remote = platform::drive_type::kRemote,
    CdDvd = platform::drive_type::kCdRom,
    RamDisk = platform::drive_type::kRamDisk,
    NotReady = 6869,      // a drive letter whose size cannot be read
    CopyOfMedium = 6873,  // assigned by the component removal, never by DriveKind
    NetworkPath = 6878,   // a path beginning with two backslashes
};

// The names WindowsVersionName gives.
namespace windows_version {
inline constexpr std::string_view kNT = "Windows NT";
inline constexpr std::string_view k2000 = "Windows 2000";
inline constexpr std::string_view kXP = "Windows XP";
inline constexpr std::string_view k95 = "Windows 95";
inline constexpr std::string_view k98 = "Windows 98";
inline constexpr std::string_view kME = "Windows ME";
inline constexpr std::string_view kWin32s = "Win32s";
}  // namespace windows_version

// The Windows folder with a final backslash; a folder that does not fit in 143 characters
// gives the empty text.
std::string WindowsFolder(const platform::WindowsSystem& system);
// The logged-on user's name; empty when it does not fit in 39 characters or is unknown.
std::string CurrentUserName(const platform::WindowsSystem& system);
// One of the names above, or empty for NT 6 and later.
std::string WindowsVersionName(const platform::WindowsSystem& system);
// The class of the drive a path lies on; the platform's critical-error dialogs stay off while
// the drive is asked.
DriveClass DriveKind(platform::WindowsSystem& system, std::string_view path);

}  // namespace talvun
