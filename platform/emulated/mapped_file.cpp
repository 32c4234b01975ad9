/*
 * Maps a whole regular file read-only into memory. open replaces any earlier mapping and close
 * unmaps it. advise passes an access pattern for the whole mapping, and drop releases the pages of
 * a range. An empty file opens without a mapping: data is null and the size is zero.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

MappedFile::~MappedFile() { close(); }

bool MappedFile::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // A file larger than size_t can address is refused rather than mapped in part.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > std::numeric_limits<std::size_t>::max()) {
        ::close(fd);
        return false;
    }
    void* address = nullptr;
    // mmap refuses a length of zero, so an empty file stays unmapped but still counts as open.
    if (info.st_size > 0) {
        address = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (address == MAP_FAILED) {
            ::close(fd);
            return false;
        }
    }
    ::close(fd);  // the mapping keeps the file
    data_ = static_cast<const std::uint8_t*>(address);
    size_ = static_cast<std::int64_t>(info.st_size);
    open_ = true;
    return true;
}

void MappedFile::close() {
    if (data_) ::munmap(const_cast<std::uint8_t*>(data_), static_cast<std::size_t>(size_));
    data_ = nullptr;
    size_ = 0;
    open_ = false;
}

void MappedFile::advise(Access access) const {
    if (!data_) return;
    const int advice = access == Access::Sequential ? MADV_SEQUENTIAL : access == Access::Random ? MADV_RANDOM : MADV_NORMAL;
    ::madvise(const_cast<std::uint8_t*>(data_), static_cast<std::size_t>(size_), advice);
}

void MappedFile::drop(std::int64_t offset, std::int64_t length) const {
    if (!data_ || offset < 0 || length <= 0 || offset >= size_) return;
    const auto page = static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
    // Whole pages inside the range only: the mapping begins on a page.
    const std::int64_t first = (offset + page - 1) / page * page;
    const std::int64_t end = std::min(offset + length, size_) / page * page;
    if (end <= first) return;
    ::madvise(const_cast<std::uint8_t*>(data_) + first, static_cast<std::size_t>(end - first), MADV_DONTNEED);
}

}  // namespace platform
