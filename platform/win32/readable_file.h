#pragma once
// Opening an existing file for reading, shared with writers, as the positioned and mapped readers
// both do.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform::win32 {

struct ReadableFile {
    HANDLE handle = INVALID_HANDLE_VALUE;  // the caller closes it
    std::uint64_t size = 0;
};

// None when nothing is there, the path is a folder, or the file cannot be opened.
std::optional<ReadableFile> open_readable_file(const std::string& path);

}  // namespace platform::win32
