/*
 * Reads bytes at given offsets of a file opened through open_readable_file. Each read names its
 * own offset, so no file pointer has to be set before it. The object keeps the handle and size
 * from open until close or destruction.
 */
#include "platform/positioned_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/readable_file.h"

namespace platform {
namespace {

HANDLE as_handle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

}  // namespace

PositionedFile::~PositionedFile() { close(); }

bool PositionedFile::open(const std::string& path) {
    close();
    const auto opened = win32::open_readable_file(path);
    if (!opened) return false;
    handle_ = reinterpret_cast<std::intptr_t>(opened->handle);
    size_ = static_cast<std::int64_t>(opened->size);
    return true;
}

void PositionedFile::close() {
    if (handle_ != kNoHandle) CloseHandle(as_handle(handle_));
    handle_ = kNoHandle;
    size_ = 0;
}

bool PositionedFile::read_at(std::int64_t offset, std::uint8_t* destination, std::size_t count) const {
    if (handle_ == kNoHandle || offset < 0) return false;
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t at = static_cast<std::uint64_t>(offset) + done;
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        // Each ReadFile asks for at most 1 GiB so that the count fits a DWORD; a larger request is
        // read in a loop.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        // A zero-byte read means the file ended before count bytes were read, and that fails the
        // whole call.
        if (!ReadFile(as_handle(handle_), destination + done, wanted, &got, &position) || got == 0) return false;
        done += got;
    }
    return true;
}

}  // namespace platform
