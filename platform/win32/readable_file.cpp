/*
 * Opens an existing file for reading and reports its 64-bit size, while other processes can still
 * read and write it.
 */
#include "platform/win32/readable_file.h"

#include "platform/win32/win32_text.h"

namespace platform::win32 {

std::optional<ReadableFile> open_readable_file(const std::string& path) {
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    // A folder, or a handle whose information cannot be read, is closed here, so a failure never
    // hands the caller an open handle.
    if (!GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(file);
        return std::nullopt;
    }
    return ReadableFile{file, (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow};
}

}  // namespace platform::win32
