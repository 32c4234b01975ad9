#pragma once
// Shell link (.lnk) files in the public binary layout: the 76-byte header, a link information
// block that holds the target (a local path, or a share name and the path below it), the
// description as the name string, and the terminal block. Texts are stored in UTF-16 (the input is
// read as UTF-8, a byte that is not part of a UTF-8 sequence as Latin-1); the ANSI copies that the
// layout requires carry "?" for anything outside ASCII. A drive path records the drive type of its
// drive (the platform's numbers, platform/windows_system.h) in the volume block; a target that is
// neither a drive path nor a network path is stored as the link's relative path.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string encode_shell_link(std::string_view target, std::string_view description, std::uint32_t drive_type);

struct ShellLinkContents {
    std::string target;       // UTF-8
    std::string description;  // UTF-8
    std::optional<std::uint32_t> drive_type;  // of a drive path's volume block
};

// Reads back what encode_shell_link stores (and the same blocks written by other tools); no value
// when the bytes are not a shell link or a block runs past the end.
std::optional<ShellLinkContents> decode_shell_link(std::string_view bytes);

}  // namespace platform
