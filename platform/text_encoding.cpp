/*
 * Converts text between UTF-8, UTF-16LE bytes and single-byte Latin-1. decode_utf8 checks and
 * decodes one UTF-8 sequence, and for_each_character walks a text with it. Any byte that does not
 * start a well-formed sequence becomes the character of its own number, so no input is rejected
 * and Latin-1 bytes survive a trip through the UTF-8 side. append_utf8 and append_unit build the
 * outputs. UTF-16 decoding pairs surrogates itself and replaces an unpaired one with U+FFFD.
 */
#include "platform/text_encoding.h"

namespace platform {
namespace {

// The code point's size picks the sequence length: 0xE9 is below 0x800, so it becomes the two
// bytes 0xC3 0xA9 (0xC0 | 0x03, then 0x80 | 0x29).
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The low byte is written first, which is what makes the output little-endian.
void append_unit(std::vector<std::uint8_t>& out, std::uint32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
}

// Decodes one UTF-8 sequence at `pos`; returns its length, 0 when it is not well-formed.
std::size_t decode_utf8(std::string_view text, std::size_t pos, char32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    // Leads 0xC0 and 0xC1 and stray continuation bytes 0x80 to 0xBF fall to the failure branch; a
    // 0xC0 or 0xC1 lead could only start an overlong two-byte form.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text fails here instead of reading past it; the
    // caller must pass a pos inside the text.
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// Hands each character of UTF-8 text to `take`; a byte that is not part of valid UTF-8 stands
// for the character of its number.
template <typename Take>
void for_each_character(std::string_view utf8, Take take) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        std::size_t length = decode_utf8(utf8, pos, cp);
        if (length == 0) {
            cp = static_cast<unsigned char>(utf8[pos]);
            length = 1;
        }
        pos += length;
        take(cp);
    }
}

}  // namespace

std::vector<std::uint8_t> utf8_to_utf16le(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    out.reserve(utf8.size() * 2);
    for_each_character(utf8, [&](char32_t cp) {
        // Characters above U+FFFF become a surrogate pair: for 0x1F600, v is 0xF600, which gives
        // 0xD83D and then 0xDE00.
        if (cp >= 0x10000) {
            const std::uint32_t v = static_cast<std::uint32_t>(cp) - 0x10000;
            append_unit(out, 0xD800 + (v >> 10));
            append_unit(out, 0xDC00 + (v & 0x3FF));
        } else {
            append_unit(out, static_cast<std::uint32_t>(cp));
        }
    });
    return out;
}

std::string utf16le_to_utf8(const std::uint8_t* bytes, std::size_t size) {
    std::string out;
    const std::size_t units = size / 2;
    const auto unit = [&](std::size_t i) { return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    for (std::size_t i = 0; i < units; ++i) {
        char32_t cp = unit(i);
        // A high surrogate takes the next unit only when that unit is a low surrogate; otherwise
        // it is replaced on its own, and the next unit is read by itself.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        append_utf8(out, cp);
    }
    return out;
}

std::string latin1_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) append_utf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string utf8_to_latin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for_each_character(utf8, [&](char32_t cp) { out.push_back(cp <= 0xFF ? static_cast<char>(cp) : '?'); });
    return out;
}

bool is_valid_utf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const std::size_t length = decode_utf8(text, pos, cp);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

}  // namespace platform
