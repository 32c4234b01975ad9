#pragma once
// The hidden and system attributes of files on Linux, kept as Samba keeps them: the extended
// attribute user.DOSATTRIB holding the text "0x" and the hexadecimal attribute mask. On a file
// system without extended attributes no file has either attribute.
#include <cstdint>
#include <string>

namespace platform {

// The hidden (0x2) and system (0x4) bits of a native path; 0 when none are recorded.
std::uint32_t read_dos_attributes(const std::string& native_path);
// Records the hidden and system bits of `mask` (other bits are ignored); removes the record when
// neither is set. False when they cannot be recorded.
bool write_dos_attributes(const std::string& native_path, std::uint32_t mask);

}  // namespace platform
