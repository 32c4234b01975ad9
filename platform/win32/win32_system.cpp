#include "platform/win32/win32_system.h"

#include <windows.h>

#include "platform/win32/win32_text.h"

namespace platform {

std::string Win32System::windows_folder() const {
    wchar_t folder[MAX_PATH + 1] = L"";
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return {};
    return win32::narrow(std::wstring_view(folder, length));
}

std::optional<std::string> Win32System::user_name() const {
    wchar_t name[257] = L"";
    DWORD size = 257;
    if (!GetUserNameW(name, &size) || size == 0) return std::nullopt;
    return win32::narrow(std::wstring_view(name, size - 1));  // the size counts the terminator
}

// The version record as the platform hands it to a program that names no later version of
// Windows in its manifest.
WindowsVersion Win32System::version() const {
    OSVERSIONINFOW record{};
    record.dwOSVersionInfoSize = sizeof record;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&record)) return WindowsVersion{};
#pragma GCC diagnostic pop
    WindowsVersion version;
    switch (record.dwPlatformId) {
        case VER_PLATFORM_WIN32s: version.family = PlatformFamily::Win32s; break;
        case VER_PLATFORM_WIN32_WINDOWS: version.family = PlatformFamily::Windows95; break;
        default: version.family = PlatformFamily::NT; break;
    }
    version.major = static_cast<int>(record.dwMajorVersion);
    version.minor = static_cast<int>(record.dwMinorVersion);
    return version;
}

int Win32System::drive_type(std::string_view root) const {
    return static_cast<int>(GetDriveTypeW(win32::wide(root).c_str()));
}

bool Win32System::drive_size_readable(std::string_view root) const {
    ULARGE_INTEGER available, total, free;
    return GetDiskFreeSpaceExW(win32::wide(root).c_str(), &available, &total, &free) != 0;
}

// Only the critical-error bit changes; the process's other error-mode bits stay as they are.
bool Win32System::set_critical_errors_shown(bool shown) {
    const UINT mode = GetErrorMode();
    SetErrorMode(shown ? (mode & ~SEM_FAILCRITICALERRORS) : (mode | SEM_FAILCRITICALERRORS));
    return (mode & SEM_FAILCRITICALERRORS) == 0;
}

}  // namespace platform
