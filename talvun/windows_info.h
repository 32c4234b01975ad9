#pragma once
// Small services of the machine the uninstaller runs on: the Windows folder, the user name, the
// Windows version name and the classification of a path's drive.
#include <string>
#include <string_view>

#include "platform/windows_system.h"

namespace talvun {

// Drive kinds returned by DriveKind: 0 to 6 are the platform's drive types.
namespace drive_kind {
inline constexpr int kUndetermined = platform::drive_type::kUnknown;
inline constexpr int kNoRootFolder = platform::drive_type::kNoRootFolder;
inline constexpr int kRemovable = platform::drive_type::kRemovable;
inline constexpr int kFixed = platform::drive_type::kFixed;
inline constexpr int kRemote = platform::drive_type::kRemote;
inline constexpr int kCdDvd = platform::drive_type::kCdRom;
inline constexpr int kRamDisk = platform::drive_type::kRamDisk;
inline constexpr int kNotReady = 6869;     // a drive letter whose size cannot be read
inline constexpr int kCopyOfMedium = 6873; // assigned by the component removal, never by DriveKind
inline constexpr int kNetworkPath = 6878;  // a path beginning with two backslashes
}  // namespace drive_kind

// The Windows folder with a final backslash; a folder that does not fit in 143 characters
// gives the empty text.
std::string WindowsFolder();
// The logged-on user's name; empty when it does not fit in 39 characters or is unknown.
std::string CurrentUserName();
// "Windows NT", "Windows 2000", "Windows XP", "Windows 95", "Windows 98", "Windows ME", "Win32s",
// or empty for NT 6 and later.
std::string WindowsVersionName();
// The kind of the drive a path lies on (see drive_kind).
int DriveKind(std::string_view path);

}  // namespace talvun
