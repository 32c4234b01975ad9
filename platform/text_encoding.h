#pragma once
// Conversions between UTF-8 text and the UTF-16LE code units the Windows platform stores.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// UTF-16LE bytes of a UTF-8 text, without terminator. A byte that is not part of valid UTF-8
// stands for the character of the same number (as in Latin-1).
std::vector<std::uint8_t> utf8_to_utf16le(std::string_view utf8);
// UTF-8 text of UTF-16LE bytes (an odd last byte is ignored); an unpaired surrogate becomes U+FFFD.
std::string utf16le_to_utf8(const std::uint8_t* bytes, std::size_t size);
// UTF-8 text of single-byte (ANSI) text, read as Latin-1: each byte is the character of its number.
std::string latin1_to_utf8(std::string_view bytes);
// Latin-1 bytes of a UTF-8 text; a character above U+00FF becomes "?", as a conversion to a
// single-byte code page writes it. A byte that is not part of valid UTF-8 is kept as it is.
std::string utf8_to_latin1(std::string_view utf8);
// True when the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

}  // namespace platform
