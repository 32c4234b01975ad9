/*
 * Native folder helpers for the emulated platform: folders are separated by '/', and text lines
 * end in a bare line feed.
 */
#include "platform/file_system.h"

#include <filesystem>

namespace platform {
namespace fs = std::filesystem;

bool is_directory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool make_directory(const std::string& path, std::string* reason) {
    std::error_code error;
    fs::create_directory(path, error);
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) return true;
    // Success is judged by whether a folder stands at the path afterwards, so an existing folder
    // counts. When something else is there and no error was given, the reason is "file exists".
    if (reason) *reason = error ? error.message() : std::make_error_code(std::errc::file_exists).message();
    return false;
}

char folder_separator() { return '/'; }

std::string folder_argument(std::string_view argument) {
    std::string folder(argument);
    // "a" becomes "a/", "a/" stays as it is, and empty text becomes "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string_view text_line_end() { return "\n"; }

}  // namespace platform
