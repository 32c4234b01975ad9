/*
 * Writes a whole file by creating a uniquely named file beside it, filling and syncing that file,
 * giving it the old file's permission bits and hidden and system marks, and renaming it over the
 * target. create_beside picks the name and write_all pushes the content. replace_file chains the
 * steps so that the first failure stops the rest, and that failure's errno becomes the reason.
 */
#include "platform/emulated/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/emulated/dos_attributes.h"

namespace platform {
namespace {

// Loops because one write may store fewer bytes than asked; a result of zero or less ends the loop
// with false.
bool write_all(int fd, std::string_view content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A new, empty file beside the target whose name no other file has; -1 when none can be made.
int create_beside(const std::string& native_path, std::string& temporary) {
    // One generator serves every call and is seeded once from the random device.
    static std::mt19937_64 numbers{std::random_device{}()};
    const auto slash = native_path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : native_path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? native_path : native_path.substr(slash + 1);
    for (int attempt = 0; attempt < 16; ++attempt) {
        // For example, the target "dir/a.txt" gives a name such as "dir/.a.txt.123456789.new"; the
        // number stays below 10^9.
        temporary = folder + "." + name + "." + std::to_string(numbers() % 1000000000) + ".new";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // O_EXCL makes a taken name fail with EEXIST, and only that leads to another try. Success
        // or any other error returns at once, and 16 taken names give -1.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool replace_file(const std::string& native_path, std::string_view content, std::string* reason) {
    struct stat old {};
    // Only a regular file counts as existing. A link at the path keeps no permissions or marks,
    // and the rename replaces the link itself.
    const bool existed = ::lstat(native_path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    int failure = 0;
    // Keeps the reason of the first step that failed.
    const auto step = [&](bool ok) {
        // errno is read right after the failed call. EIO is used when a failed step left errno at
        // zero, which is why errno is cleared before the first step.
        if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
        return ok;
    };
    errno = 0;
    std::string temporary;
    const int fd = create_beside(native_path, temporary);
    bool done = step(fd >= 0) && step(write_all(fd, content)) && step(::fsync(fd) == 0) &&
                (!existed || step(::fchmod(fd, old.st_mode & 07777) == 0));
    // close runs even after an earlier failure so the descriptor is released, and a failed close
    // also fails the whole call.
    if (fd >= 0) done = step(::close(fd) == 0) && done;
    // The marks go onto the new file before the rename, so the target never appears without them.
    if (done && existed) write_dos_attributes(temporary, read_dos_attributes(native_path));
    done = done && step(::rename(temporary.c_str(), native_path.c_str()) == 0);
    if (!done) {
        if (reason) *reason = std::strerror(failure);
        // Only the file this call created is removed; the target is not touched on failure.
        if (fd >= 0) ::unlink(temporary.c_str());
    }
    return done;
}

}  // namespace platform
