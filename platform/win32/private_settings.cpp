/*
 * Finds the Windows folder and reads keys from INI-style settings files through
 * GetPrivateProfileStringW, converting between UTF-8 and wide text at the edges.
 */
#include "platform/private_settings.h"

#include <windows.h>

#include <vector>

#include "platform/win32/win32_text.h"

namespace platform {

std::string settings_folder() {
    wchar_t folder[MAX_PATH + 1] = L"";
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH + 1);
    // A length above MAX_PATH means the folder did not fit, and zero means the call failed; in
    // either case the text stays empty.
    std::string text = length > 0 && length <= MAX_PATH ? win32::narrow(std::wstring_view(folder, length)) : "";
    if (text.empty() || text.back() != '\\') text += '\\';
    return text;
}

// The platform's own lookup: a file named without a folder lies in the Windows folder.
std::string read_private_setting(std::string_view file, std::string_view section, std::string_view key,
                                 std::string_view default_value, std::size_t buffer_size) {
    // The platform call needs room for at least the terminator, so an empty buffer returns no
    // text. A buffer of n characters returns at most n - 1 of them.
    if (buffer_size == 0) return {};
    std::vector<wchar_t> buffer(buffer_size, L'\0');
    const DWORD copied = GetPrivateProfileStringW(win32::wide(section).c_str(), win32::wide(key).c_str(),
                                                  win32::wide(default_value).c_str(), buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), win32::wide(file).c_str());
    return win32::narrow(std::wstring_view(buffer.data(), copied));
}

}  // namespace platform
