/*
 * Thin wrappers over std::filesystem that pass an error code, so failures come back as false
 * instead of exceptions.
 */
#include "platform/file_system.h"

#include <filesystem>

namespace platform {
namespace fs = std::filesystem;

bool is_directory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool file_exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool make_directory(const std::string& path) {
    std::error_code error;
    fs::create_directory(path, error);
    // Checks the result rather than the creation call, so a folder that already existed also
    // counts as success.
    return fs::is_directory(path, error);
}

bool remove_file(const std::string& path) {
    std::error_code error;
    // True only when something was removed; an absent path also gives false.
    return fs::remove(path, error);
}

}  // namespace platform
