#include "talvun/windows_info.h"

#include <cctype>

#include "platform/text_encoding.h"
#include "talvun/platform_services.h"

namespace talvun {
namespace {

// The platform hands these texts over in fixed buffers that include the terminator.
constexpr std::size_t kWindowsFolderBuffer = 144;
constexpr std::size_t kUserNameBuffer = 40;

bool fits(const std::string& text, std::size_t buffer) {
    return platform::utf8_to_utf16le(text).size() / 2 < buffer;
}

std::string nt_name(int major, int minor) {
    if (major <= 4) return "Windows NT";
    if (major == 5) return minor == 0 ? "Windows 2000" : "Windows XP";
    return {};
}

std::string windows95_name(int minor) {
    if (minor == 0) return "Windows 95";
    if (minor == 90) return "Windows ME";
    return "Windows 98";
}

}  // namespace

std::string WindowsFolder() {
    std::string folder = MachineSystem().windows_folder();
    if (!fits(folder, kWindowsFolderBuffer)) return {};
    if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
    return folder;
}

std::string CurrentUserName() {
    const auto name = MachineSystem().user_name();
    if (!name || !fits(*name, kUserNameBuffer)) return {};
    return *name;
}

std::string WindowsVersionName() {
    const platform::WindowsVersion version = MachineSystem().version();
    switch (version.family) {
        case platform::PlatformFamily::NT: return nt_name(version.major, version.minor);
        case platform::PlatformFamily::Windows95: return windows95_name(version.minor);
        case platform::PlatformFamily::Win32s: return "Win32s";
    }
    return "Win32s";
}

int DriveKind(std::string_view path) {
    if (path.empty()) return drive_kind::kNoRootFolder;
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return drive_kind::kNetworkPath;
    if (path.size() < 3) return drive_kind::kNoRootFolder;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    if (letter < 'A' || letter > 'Z' || path[1] != ':' || path[2] != '\\') return drive_kind::kNoRootFolder;
    const std::string root{letter, ':', '\\'};
    platform::WindowsSystem& system = MachineSystem();
    {
        const platform::CriticalErrorsOff quiet(system);
        if (!system.drive_size_readable(root)) return drive_kind::kNotReady;
    }
    return system.drive_type(root);
}

}  // namespace talvun
