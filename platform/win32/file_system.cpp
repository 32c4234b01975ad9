#include "platform/file_system.h"

#include <windows.h>

#include "platform/win32/win32_text.h"

namespace platform {

bool is_directory(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win32::wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool make_directory(const std::string& path, std::string* reason) {
    const DWORD failure = CreateDirectoryW(win32::wide(path).c_str(), nullptr) ? ERROR_SUCCESS : GetLastError();
    if (is_directory(path)) return true;
    if (reason) *reason = win32::SystemMessage(failure == ERROR_SUCCESS ? ERROR_ALREADY_EXISTS : failure);
    return false;
}

char folder_separator() { return '\\'; }

// The caller passes folders of up to 63 characters for fields of 64, with or without the final
// backslash. A longer folder is kept whole: cut to its field it would name another folder.
std::string folder_argument(std::string_view argument) {
    std::string folder(argument);
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

std::string_view text_line_end() { return "\r\n"; }

}  // namespace platform
