#pragma once
// The registry file: the text format of the Windows registry editor. The reader takes the header
// "Windows Registry Editor Version 5.00" or "REGEDIT4", "[ROOT\key\path]" sections with full root
// names ("[-ROOT\...]" deletes a key), "name"= or @= value lines with a "text" (escapes \\ and
// \"), dword:xxxxxxxx, hex:, hex(N): (continued over lines ending in "\") or - (deletes the
// value), and ";" comments; the file is UTF-8 (with or without byte-order mark) or UTF-16LE with
// a byte-order mark, or single-byte (ANSI, read as Latin-1) for a version 4 file without a
// byte-order mark. A version 4 file keeps the text types in hex as single bytes: Latin-1 in an
// ANSI file, UTF-8 in one with a byte-order mark. Keys lie at most 512 levels below their root, as
// in the registry itself.
// The writer puts every key in its own section, in the form the file was read in: a registry
// file made by the registry editor reads back there as it was written.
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

enum class RegFileEncoding { Utf16Le, Utf8, Utf8WithBom, Ansi };

// How a registry file is stored. The default is the form in which the registry editor writes a
// new file: UTF-16LE with a byte-order mark, version 5.00, CR LF.
struct RegFileForm {
    RegFileEncoding encoding = RegFileEncoding::Utf16Le;
    bool version4 = false;  // the "REGEDIT4" header: text kept as single bytes
    bool crlf = true;       // lines end in CR LF, else in LF
    bool operator==(const RegFileForm&) const = default;
};

// The form of a registry file's bytes: the encoding from the byte-order mark (without one, ANSI
// for a version 4 header, else UTF-8), the header, and the end of the first line. A file
// without any line has the default form.
RegFileForm reg_file_form(std::string_view bytes);
// Reads a registry file's bytes; throws RegFileError naming the line that cannot be read.
RegistryData parse_reg_file(std::string_view bytes);
// The whole registry as a registry file in the given form. In a version 4 file, text outside
// Latin-1 becomes "?", as the editor writes it in that version.
std::string write_reg_file(const RegistryData& data, const RegFileForm& form = {});

}  // namespace platform
