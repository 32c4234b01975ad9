#include "platform/win32/win32_system.h"

#include <windows.h>

#include <cwchar>

#include "platform/text_case.h"
#include "platform/win32/win32_text.h"
#include "platform/windows_path.h"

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

namespace platform {
namespace {

constexpr const wchar_t* kProfileList = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

// A text value of an open key with its environment variables expanded; empty when missing.
std::wstring ExpandedText(HKEY key, const wchar_t* subkey, const wchar_t* name) {
    DWORD size = 0;
    if (RegGetValueW(key, subkey, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, nullptr,
                     &size) != ERROR_SUCCESS || size == 0)
        return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(key, subkey, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, text.data(),
                     &size) != ERROR_SUCCESS)
        return {};
    text.resize(wcsnlen(text.c_str(), text.size()));
    const DWORD expanded_size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (expanded_size == 0) return text;
    std::wstring expanded(expanded_size, L'\0');
    ExpandEnvironmentStringsW(text.c_str(), expanded.data(), expanded_size);
    expanded.resize(wcsnlen(expanded.c_str(), expanded.size()));
    return expanded;
}

std::string WithoutFinalBackslash(std::string folder) {
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

}  // namespace

// A profile folder is one the system lists as a user's profile, or any folder directly in the
// folder that holds the profiles (a user who has not logged on yet has none listed).
bool Win32System::is_user_profile_folder(std::string_view folder) const {
    const std::string wanted = WithoutFinalBackslash(std::string(folder));
    HKEY list = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProfileList, 0, KEY_READ, &list) != ERROR_SUCCESS) return false;
    bool found = false;
    const std::wstring profiles = ExpandedText(list, nullptr, L"ProfilesDirectory");
    if (!profiles.empty())
        found = equal_ignoring_case(WithoutFinalBackslash(parent_folder(wanted)),
                                    WithoutFinalBackslash(win32::narrow(profiles)));
    wchar_t user_key[256];
    for (DWORD index = 0; !found; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(list, index, user_key, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const std::wstring profile = ExpandedText(list, user_key, L"ProfileImagePath");
        found = !profile.empty() && equal_ignoring_case(wanted, WithoutFinalBackslash(win32::narrow(profile)));
    }
    RegCloseKey(list);
    return found;
}

}  // namespace platform
