#pragma once
#include <string>
#include <string_view>

namespace platform {
bool is_directory(const std::string& path);
// Creates one folder inside an existing one; true when the folder exists afterwards. Otherwise
// `reason`, when given, receives the system's reason.
bool make_directory(const std::string& path, std::string* reason = nullptr);

// The character between folder levels in this platform's native paths.
char folder_separator();
// A program's folder argument as a native folder ending in the separator. On Linux the whole
// argument is kept and '/' appended when missing; the Windows backend follows the callers of the
// Windows programs instead (fields of 64 characters, '\' appended).
std::string folder_argument(std::string_view argument);
// What ends a line of the text files the programs write: LF on Linux, CR LF on Windows.
std::string_view text_line_end();
}  // namespace platform
