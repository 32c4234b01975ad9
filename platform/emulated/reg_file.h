#pragma once
// The registry file: the text format of the Windows registry editor. The reader takes the header
// "Windows Registry Editor Version 5.00" or "REGEDIT4", "[ROOT\key\path]" sections with full root
// names ("[-ROOT\...]" deletes a key), "name"= or @= value lines with a "text" (escapes \\ and
// \"), dword:xxxxxxxx, hex:, hex(N): (continued over lines ending in "\") or - (deletes the
// value), and ";" comments; the file is UTF-8 (with or without byte-order mark) or UTF-16LE with
// a byte-order mark. Keys lie at most 512 levels below their root, as in the registry itself.
// The writer produces version 5.00 in UTF-8, every key as its own section.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/emulated/registry_tree.h"

namespace platform {

class RegFileError : public std::runtime_error {
public:
    RegFileError(std::size_t line, const std::string& reason)
        : std::runtime_error(reason), line_(line) {}
    // The 1-based line at which the text could not be read.
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";
inline constexpr std::string_view kRegFileHeaderVersion4 = "REGEDIT4";

// Reads a registry file's bytes; throws RegFileError naming the line that cannot be read.
RegistryData parse_reg_file(std::string_view bytes);
// The whole registry as a registry file (UTF-8, LF line ends).
std::string write_reg_file(const RegistryData& data);

}  // namespace platform
