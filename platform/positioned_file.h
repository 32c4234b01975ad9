#pragma once
// A read-only file read by byte position into the caller's memory. Reads copy from the system's
// file cache and need no page-table work for the pages they pass over, which a mapping needs for
// every page it touches; on some (virtual) machines that work costs more than the copy.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class PositionedFile {
public:
    PositionedFile() = default;
    ~PositionedFile();
    PositionedFile(const PositionedFile&) = delete;
    PositionedFile& operator=(const PositionedFile&) = delete;

    // False when the file does not exist, is no regular file or cannot be read.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return handle_ != kNoHandle; }
    std::int64_t size() const { return size_; }
    // Reads `count` bytes from `offset` into `destination`; false unless all of them were read.
    bool read_at(std::int64_t offset, std::uint8_t* destination, std::size_t count) const;

private:
    // The system's handle of the open file: a descriptor on Linux, a HANDLE on Windows.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    std::int64_t size_ = 0;
};

}  // namespace platform
