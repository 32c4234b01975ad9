#pragma once
#include <string>

namespace platform {
bool is_directory(const std::string& path);
// Creates one folder inside an existing one; true when the folder exists afterwards.
bool make_directory(const std::string& path);
}  // namespace platform
