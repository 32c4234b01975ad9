#pragma once
// A read-only file mapped whole into memory, for a walk that reads a large file in order without
// copying it. The walk says how it will read (advise) and gives back the pages it has passed
// (drop): they leave the process's memory, though not the system's file cache, and are mapped
// again if touched again, so dropping never changes what is read.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class MappedFile {
public:
    enum class Access { Normal, Sequential, Random };

    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the file does not exist, is no regular file or cannot be mapped (for example a
    // file larger than the address space). An empty file opens with no data.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return open_; }
    const std::uint8_t* data() const { return data_; }
    std::int64_t size() const { return size_; }

    // A hint of how the pages will be read; a system that takes none ignores it.
    void advise(Access access) const;
    // Drops the whole pages of [offset, offset + length) from the process's memory.
    void drop(std::int64_t offset, std::int64_t length) const;

private:
    const std::uint8_t* data_ = nullptr;
    std::int64_t size_ = 0;
    bool open_ = false;
    // The system's mapping object where it needs one kept (Windows), else unused.
    [[maybe_unused]] std::intptr_t mapping_ = 0;
};

}  // namespace platform
