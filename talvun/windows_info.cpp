/*
 * Wraps the platform's system queries with the limits and names the uninstaller works with. Texts
 * too long for the platform's fixed buffers come back empty, and version numbers map to fixed
 * names. A path is classed by its drive root after checks on the text alone, and the readiness
 * probe runs inside a scoped guard that turns off critical-error dialogs.
 */
#include "talvun/windows_info.h"

#include <cctype>

#include "platform/text_encoding.h"

namespace talvun {
namespace {

// The platform hands these texts over in fixed buffers that include the terminator.
constexpr std::size_t kWindowsFolderBuffer = 144;
constexpr std::size_t kUserNameBuffer = 40;

bool fits(const std::string& text, std::size_t buffer) {
    // Length is measured in UTF-16 units (bytes over two), and one slot goes to the terminator. So
    // a 144-unit buffer takes at most 143 units.
    return platform::utf8_to_utf16le(text).size() / 2 < buffer;
}

std::string_view nt_name(int major, int minor) {
    // NT 4 and earlier share one name. 5.0 gives 2000, any other 5.x gives XP, and 6 and later
    // give the empty text.
    if (major <= 4) return windows_version::kNT;
    if (major == 5) return minor == 0 ? windows_version::k2000 : windows_version::kXP;
    return {};
}

std::string_view windows95_name(int minor) {
    if (minor == 0) return windows_version::k95;
    // Minor 0 is 95 and 90 is ME. Every other minor, such as 10, gives 98.
    if (minor == 90) return windows_version::kME;
    return windows_version::k98;
}

}  // namespace

std::string WindowsFolder(const platform::WindowsSystem& system) {
    std::string folder = system.windows_folder();
    if (!fits(folder, kWindowsFolderBuffer)) return {};
    // The backslash is added only to a non-empty folder, so an empty or too-long result stays
    // empty.
    if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
    return folder;
}

std::string CurrentUserName(const platform::WindowsSystem& system) {
    const auto name = system.user_name();
    if (!name || !fits(*name, kUserNameBuffer)) return {};
    return *name;
}

std::string WindowsVersionName(const platform::WindowsSystem& system) {
    const platform::WindowsVersion version = system.version();
    switch (version.family) {
        case platform::PlatformFamily::NT: return std::string(nt_name(version.major, version.minor));
        case platform::PlatformFamily::Windows95: return std::string(windows95_name(version.minor));
        case platform::PlatformFamily::Win32s: break;
    }
    return std::string(windows_version::kWin32s);
}

DriveClass DriveKind(platform::WindowsSystem& system, std::string_view path) {
    if (path.empty()) return DriveClass::NoRootFolder;
    // Two leading backslashes are classed before the length check, so those two characters alone
    // already count as a network path.
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return DriveClass::NetworkPath;
    if (path.size() < 3) return DriveClass::NoRootFolder;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    // Only a letter, a colon and a backslash form a root. For example, "c:\x" gives root "C:\",
    // while "c:x" or "1:\" has no root folder.
    if (letter < 'A' || letter > 'Z' || path[1] != ':' || path[2] != '\\') return DriveClass::NoRootFolder;
    const std::string root{letter, ':', '\\'};
    {
        // The guard lives only for this block, so the dialogs are back on before drive_type is
        // asked.
        const platform::CriticalErrorsOff quiet(system);
        if (!system.drive_size_readable(root)) return DriveClass::NotReady;
    }
    // The platform's drive type converts straight to the enum, whose first members share the
    // platform's numbers.
    return static_cast<DriveClass>(system.drive_type(root));
}

}  // namespace talvun
