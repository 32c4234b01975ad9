/*
 * Reads bytes at given offsets of a regular file without a shared file position, so each read_at
 * stands alone. open replaces any earlier file and records its size at that moment; close releases
 * the handle.
 */
#include "platform/positioned_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

PositionedFile::~PositionedFile() { close(); }

bool PositionedFile::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // Only a regular file opens; a folder or device is closed again at once.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    handle_ = fd;
    size_ = static_cast<std::int64_t>(info.st_size);
    return true;
}

void PositionedFile::close() {
    if (handle_ != kNoHandle) ::close(static_cast<int>(handle_));
    handle_ = kNoHandle;
    size_ = 0;
}

bool PositionedFile::read_at(std::int64_t offset, std::uint8_t* destination, std::size_t count) const {
    if (handle_ == kNoHandle || offset < 0) return false;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(static_cast<int>(handle_), destination + done, count - done,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        // An interrupted read is retried. A result of zero means the end of the file, so a range
        // past the end fails rather than returning fewer bytes.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace platform
