/*
 * Reads and writes the hidden and system bits in the user.DOSATTRIB extended attribute without
 * following symbolic links. Every other bit is masked off in both directions.
 */
#include "platform/emulated/dos_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

constexpr const char* kAttributeName = "user.DOSATTRIB";
constexpr std::uint32_t kKeptBits = 0x2 | 0x4;

}  // namespace

std::uint32_t read_dos_attributes(const std::string& native_path) {
    char text[64] = {};
    const ssize_t size = ::lgetxattr(native_path.c_str(), kAttributeName, text, sizeof text - 1);
    // A missing attribute (size -1), a value under three bytes or one not starting with 0x counts
    // as no attributes.
    if (size <= 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return 0;
    text[size] = '\0';
    char* end = nullptr;
    const unsigned long mask = std::strtoul(text + 2, &end, 16);
    if (end == text + 2) return 0;
    return static_cast<std::uint32_t>(mask) & kKeptBits;
}

bool write_dos_attributes(const std::string& native_path, std::uint32_t mask) {
    mask &= kKeptBits;
    if (mask == 0) {
        if (::lremovexattr(native_path.c_str(), kAttributeName) == 0) return true;
        // A missing attribute, or a file system without extended attributes, already means no
        // bits, so the removal counts as done.
        return errno == ENODATA || errno == ENOTSUP;
    }
    char text[16];
    const int length = std::snprintf(text, sizeof text, "0x%x", mask);
    return ::lsetxattr(native_path.c_str(), kAttributeName, text, static_cast<std::size_t>(length), 0) == 0;
}

}  // namespace platform
