/*
 * Writes and reads the binary shell link format: a fixed 76-byte header, an optional
 * link-information block that describes the target, then strings prefixed with their length.
 * encode_shell_link converts the UTF-8 target to UTF-16. It writes a link-information block for a
 * drive path or a \\server\share path, and otherwise stores the target as the relative-path
 * string; the description always becomes the name string. decode_shell_link walks the same layout
 * with ByteReader, whose reads return no value instead of running past the end, and it hands back
 * every text as UTF-8. Where a needed length or offset falls outside the data, it returns no
 * value.
 */
#include "platform/emulated/shell_link.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "platform/text_encoding.h"

namespace platform {
namespace {

// The header's first field repeats this size, and decoding requires the two to agree.
constexpr std::uint32_t kHeaderSize = 0x4C;
// Written as the 16 bytes that follow the size field, and compared byte for byte at offset 4 when
// reading.
constexpr std::array<unsigned char, 16> kLinkClassId = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// These are bits of the header's flags word at offset 20. The string bits also fix the order in
// which the strings follow the link information.
constexpr std::uint32_t kHasLinkTargetIdList = 0x01;
constexpr std::uint32_t kHasLinkInfo = 0x02;
constexpr std::uint32_t kHasName = 0x04;
constexpr std::uint32_t kHasRelativePath = 0x08;
constexpr std::uint32_t kHasWorkingDir = 0x10;
constexpr std::uint32_t kHasArguments = 0x20;
constexpr std::uint32_t kHasIconLocation = 0x40;
constexpr std::uint32_t kIsUnicode = 0x80;
// These are bits of the link-information flags word, which sits at offset 8 of that block.
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x01;
constexpr std::uint32_t kCommonNetworkRelativeLink = 0x02;
// 0x24 is nine 32-bit fields, the header that local_link_info and network_link_info write. That
// header includes the two Unicode offsets at 28 and 32.
constexpr std::uint32_t kLinkInfoHeaderWithUnicode = 0x24;
// 0x1C is seven 32-bit fields: the network block's size followed by the six values
// network_link_info writes.
constexpr std::uint32_t kNetworkLinkHeaderWithUnicode = 0x1C;
constexpr std::uint32_t kShowNormal = 1;
// The string count field is 16 bits wide, so a string can hold at most this many UTF-16 units.
constexpr std::size_t kMaxStringCharacters = 0xFFFF;

// ---- text conversion ----

std::size_t utf8_sequence_length(unsigned char lead) {
    // Any other lead byte (ASCII, a continuation byte, C0, C1 or F5 to FF) gives 1, meaning the
    // byte is taken on its own. C0 and C1 are left out because they could only start overlong
    // forms.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// The code point of a well-formed sequence at text[i], or no value.
std::optional<char32_t> utf8_code_point(std::string_view text, std::size_t i, std::size_t length) {
    // 0x7F >> length keeps the lead byte's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for
    // 4. For example, E2 82 AC gives 2, then 0x82, then 0x20AC.
    if (length == 1 || i + length > text.size()) return std::nullopt;
    char32_t code = static_cast<unsigned char>(text[i]) & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (byte & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The smallest table rejects overlong encodings, such as C2-range payloads below 0x80. The
    // other tests reject code points past Unicode's range and surrogate values.
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return code;
}

void append_utf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    // For example, 0x1F600 becomes 0xF600, which gives the pair D83D DE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// A byte that does not start a well-formed sequence becomes the UTF-16 unit of the same value, as
// Latin-1 would read it. Malformed input therefore never stops the conversion: a lone 0xE9 becomes
// U+00E9.
std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8_sequence_length(lead);
        if (const auto code = utf8_code_point(text, i, length)) {
            append_utf16(out, *code);
            i += length;
        } else {
            out.push_back(static_cast<char16_t>(lead));
            ++i;
        }
    }
    return out;
}

// Only called with values below 0x110000 that are not surrogates, because utf16_to_utf8 replaces
// unpaired surrogates first.
void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string utf16_to_utf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        const bool pair = code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        // A high surrogate followed by a low one is combined, and the index skips the low unit. A
        // surrogate left unpaired becomes U+FFFD.
        if (pair) code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
        append_utf8(out, code);
    }
    return out;
}

std::string ansi_copy(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// ---- writing ----

class ByteWriter {
public:
    // Every multi-byte field in the format is little-endian; u16 keeps only the low two bytes of
    // its argument.
    void u16(std::uint32_t value) {
        for (int k = 0; k < 2; ++k) bytes_.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
    }
    void u32(std::uint32_t value) {
        for (int k = 0; k < 4; ++k) bytes_.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
    }
    void zeros(std::size_t count) { bytes_.append(count, '\0'); }
    void raw(std::string_view data) { bytes_.append(data); }
    void ansi_z(std::u16string_view text) {
        bytes_.append(ansi_copy(text));
        bytes_.push_back('\0');
    }
    void unicode(std::u16string_view text) {
        for (char16_t c : text) u16(c);
    }
    void unicode_z(std::u16string_view text) {
        unicode(text);
        u16(0);
    }
    // The link-information offsets are 32-bit fields, so block sizes are handed back in that
    // width.
    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// The fields add up to exactly kHeaderSize, 76 bytes: 4 + 16 + 4 + 4 + 24 + 4 + 4 + 4 + 2 + 10.
void write_header(ByteWriter& out, std::uint32_t flags) {
    out.u32(kHeaderSize);
    for (unsigned char byte : kLinkClassId) out.raw(std::string(1, static_cast<char>(byte)));
    out.u32(flags);
    out.u32(0);      // file attributes
    out.zeros(24);   // creation, access and write times
    out.u32(0);      // file size
    out.u32(0);      // icon index
    out.u32(kShowNormal);
    out.u16(0);      // hot key
    out.zeros(10);   // reserved
}

// Checking below 0x80 before std::isalpha keeps the argument within the unsigned char range. "C:\"
// passes, while "C:" and "1:\" do not.
bool is_drive_path(std::u16string_view path) {
    return path.size() >= 3 && path[0] < 0x80 && std::isalpha(static_cast<unsigned char>(path[0])) &&
           path[1] == u':' && path[2] == u'\\';
}

// "\\server\share" and the rest below it, when the path has that form.
std::optional<std::pair<std::u16string, std::u16string>> split_network_path(std::u16string_view path) {
    // For example, "\\srv\sh\d\f.txt" gives ("\\srv\sh", "d\f.txt") and "\\srv\sh" gives an empty
    // rest. "\\srv", "\\\x" and "\\srv\\x" are rejected for lacking a server or a share name.
    if (path.size() < 5 || path[0] != u'\\' || path[1] != u'\\') return std::nullopt;
    const auto server_end = path.find(u'\\', 2);
    if (server_end == std::u16string_view::npos || server_end == 2) return std::nullopt;
    auto share_end = path.find(u'\\', server_end + 1);
    if (share_end == server_end + 1) return std::nullopt;
    if (share_end == std::u16string_view::npos) share_end = path.size();
    const auto rest = share_end < path.size() ? path.substr(share_end + 1) : std::u16string_view();
    return std::make_pair(std::u16string(path.substr(0, share_end)), std::u16string(rest));
}

std::string local_link_info(std::u16string_view path, std::uint32_t drive_type) {
    ByteWriter volume;
    // The volume block is four 32-bit fields plus one zero byte, 17 bytes in all, and the first
    // field gives that size. The label offset of 16 points at the zero byte, which makes an empty
    // label.
    volume.u32(0x11);
    volume.u32(drive_type);
    volume.u32(0);     // serial number
    volume.u32(0x10);  // label offset
    volume.zeros(1);   // empty label

    // The layout is the 36-byte header, the volume block, the ANSI path, an empty ANSI suffix, the
    // UTF-16 path and an empty UTF-16 suffix. For "C:\a", base is 53, suffix 58, Unicode base 59,
    // Unicode suffix 69 and the total 71.
    const std::uint32_t volume_offset = kLinkInfoHeaderWithUnicode;
    const std::uint32_t base_offset = volume_offset + volume.size();
    const std::uint32_t suffix_offset = base_offset + static_cast<std::uint32_t>(path.size()) + 1;
    const std::uint32_t base_unicode_offset = suffix_offset + 1;
    const std::uint32_t suffix_unicode_offset = base_unicode_offset + 2 * static_cast<std::uint32_t>(path.size() + 1);
    const std::uint32_t total = suffix_unicode_offset + 2;

    ByteWriter info;
    // The order is the one link_info_target reads back: size at 0, header size 4, flags 8, volume
    // 12, base 16, network 20 (none), suffix 24, Unicode base 28 and Unicode suffix 32.
    for (std::uint32_t value : {total, kLinkInfoHeaderWithUnicode, kVolumeIdAndLocalBasePath, volume_offset,
                                base_offset, std::uint32_t{0}, suffix_offset, base_unicode_offset,
                                suffix_unicode_offset})
        info.u32(value);
    info.raw(volume.bytes());
    info.ansi_z(path);
    info.ansi_z(u"");
    info.unicode_z(path);
    info.unicode_z(u"");
    return info.bytes();
}

std::string network_link_info(std::u16string_view share, std::u16string_view rest) {
    // For share "\\srv\sh" (7 units), the ANSI name starts at 28 and the Unicode name at 36, and
    // the block is 52 bytes long. The name offset at field 8 is above 0x14, which tells
    // network_target to read the Unicode offset at field 20.
    const std::uint32_t net_name_offset = kNetworkLinkHeaderWithUnicode;
    const std::uint32_t net_name_unicode_offset = net_name_offset + static_cast<std::uint32_t>(share.size()) + 1;
    ByteWriter network;
    network.u32(net_name_unicode_offset + 2 * static_cast<std::uint32_t>(share.size() + 1));
    for (std::uint32_t value : {std::uint32_t{0}, net_name_offset, std::uint32_t{0}, std::uint32_t{0},
                                net_name_unicode_offset, std::uint32_t{0}})
        network.u32(value);
    network.ansi_z(share);
    network.unicode_z(share);

    const std::uint32_t network_offset = kLinkInfoHeaderWithUnicode;
    const std::uint32_t suffix_offset = network_offset + network.size();
    const std::uint32_t suffix_unicode_offset = suffix_offset + static_cast<std::uint32_t>(rest.size()) + 1;
    const std::uint32_t total = suffix_unicode_offset + 2 * static_cast<std::uint32_t>(rest.size() + 1);

    // The volume, base and Unicode base offsets are zero, and the network block follows the
    // 36-byte header directly. The rest of the path after the share becomes the suffix in both
    // encodings.
    ByteWriter info;
    for (std::uint32_t value : {total, kLinkInfoHeaderWithUnicode, kCommonNetworkRelativeLink, std::uint32_t{0},
                                std::uint32_t{0}, network_offset, suffix_offset, std::uint32_t{0},
                                suffix_unicode_offset})
        info.u32(value);
    info.raw(network.bytes());
    info.ansi_z(rest);
    info.unicode_z(rest);
    return info.bytes();
}

void write_string_data(ByteWriter& out, std::u16string_view text) {
    // Texts are cut to fit the 16-bit count. The count is in UTF-16 units and the string carries
    // no terminating zero.
    text = text.substr(0, kMaxStringCharacters);
    out.u16(static_cast<std::uint32_t>(text.size()));
    out.unicode(text);
}

}  // namespace

std::string encode_shell_link(std::string_view target, std::string_view description, std::uint32_t drive_type) {
    const auto target16 = utf8_to_utf16(target);
    std::string link_info;
    if (is_drive_path(target16)) {
        link_info = local_link_info(target16, drive_type);
    } else if (const auto network = split_network_path(target16)) {
        link_info = network_link_info(network->first, network->second);
    }
    ByteWriter out;
    // Every link is written as Unicode with a name. A drive or network path sets the
    // link-information bit, and any other target is carried as the relative-path string instead.
    // drive_type only reaches the file for a drive path.
    write_header(out, kIsUnicode | kHasName | (link_info.empty() ? kHasRelativePath : kHasLinkInfo));
    out.raw(link_info);
    // The name must come before the relative path, the order decode_shell_link walks the string
    // bits in.
    write_string_data(out, utf8_to_utf16(description));
    if (link_info.empty()) write_string_data(out, target16);
    out.u32(0);  // terminal block
    return out.bytes();
}

// ---- reading ----

namespace {

// Every read checks bounds and returns no value rather than going past the end of the view.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    bool has(std::size_t offset, std::size_t count) const {
        // Written as a comparison against the remaining size, so that offset + count can never
        // wrap around.
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::optional<std::uint32_t> u16(std::size_t offset) const { return little_endian(offset, 2); }
    std::optional<std::uint32_t> u32(std::size_t offset) const { return little_endian(offset, 4); }
    // Reads up to the first zero byte; a text with no zero before the end gives no value.
    std::optional<std::string> ansi_z(std::size_t offset) const {
        if (offset >= bytes_.size()) return std::nullopt;
        const auto end = bytes_.find('\0', offset);
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(bytes_.substr(offset, end - offset));
    }
    std::optional<std::u16string> unicode(std::size_t offset, std::size_t count) const {
        if (!has(offset, 2 * count)) return std::nullopt;
        std::u16string text;
        for (std::size_t k = 0; k < count; ++k) text.push_back(static_cast<char16_t>(*u16(offset + 2 * k)));
        return text;
    }
    // Reads 16-bit units until a zero unit, and gives no value if the data ends before one.
    std::optional<std::u16string> unicode_z(std::size_t offset) const {
        std::u16string text;
        for (std::size_t at = offset;; at += 2) {
            const auto c = u16(at);
            if (!c) return std::nullopt;
            if (*c == 0) return text;
            text.push_back(static_cast<char16_t>(*c));
        }
    }
    // Offsets inside the new reader count from its start, matching the link-information offsets,
    // which are relative to their block. An offset past the end gives an empty reader on which
    // every read fails.
    ByteReader sub(std::size_t offset) const { return ByteReader(bytes_.substr(std::min(offset, bytes_.size()))); }

private:
    std::optional<std::uint32_t> little_endian(std::size_t offset, std::size_t count) const {
        if (!has(offset, count)) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < count; ++k)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[offset + k])) << (8 * k);
        return value;
    }
    std::string_view bytes_;
};

// A text of the link information: its Unicode copy where the block has one, else its ANSI copy,
// read as Latin-1 so that every text handed back is UTF-8.
std::optional<std::string> info_text(const ByteReader& info, std::uint32_t ansi_offset, std::uint32_t unicode_offset) {
    // A Unicode offset of zero means the block has no Unicode copy.
    if (unicode_offset != 0) {
        const auto text = info.unicode_z(unicode_offset);
        return text ? std::optional<std::string>(utf16_to_utf8(*text)) : std::nullopt;
    }
    const auto text = info.ansi_z(ansi_offset);
    return text ? std::optional<std::string>(latin1_to_utf8(*text)) : std::nullopt;
}

std::optional<std::string> network_target(const ByteReader& info, std::uint32_t network_offset,
                                          std::optional<std::string> suffix) {
    const ByteReader network = info.sub(network_offset);
    // A name offset above 0x14 means the block is long enough to hold the Unicode name offset at
    // 20; otherwise zero is used, which makes info_text read the ANSI name.
    const auto name_offset = network.u32(8);
    if (!name_offset || !suffix) return std::nullopt;
    const auto unicode_offset = *name_offset > 0x14 ? network.u32(20) : std::optional<std::uint32_t>(0);
    if (!unicode_offset) return std::nullopt;
    auto share = info_text(network, *name_offset, *unicode_offset);
    if (!share) return std::nullopt;
    // The suffix is joined with a backslash unless it is empty, so "\\srv\sh" with "d\f" becomes
    // "\\srv\sh\d\f".
    if (!suffix->empty()) *share += "\\" + *suffix;
    return share;
}

// The drive type in the volume block of a local target's link information.
std::optional<std::uint32_t> link_info_drive_type(const ByteReader& info) {
    const auto flags = info.u32(8);
    const auto volume_offset = info.u32(12);
    if (!flags || !(*flags & kVolumeIdAndLocalBasePath) || !volume_offset) return std::nullopt;
    // The drive type is the second field of the volume block, right after that block's size. The
    // volume offset is relative to the link information.
    return info.u32(*volume_offset + 4);
}

std::optional<std::string> link_info_target(const ByteReader& info) {
    const auto header_size = info.u32(4);
    const auto flags = info.u32(8);
    if (!header_size || !flags) return std::nullopt;
    // A header shorter than 0x24 has no Unicode offset fields, so zero is used for them and the
    // ANSI copies are read.
    const bool has_unicode = *header_size >= kLinkInfoHeaderWithUnicode;
    const auto suffix_offset = info.u32(24);
    const auto suffix_unicode_offset = has_unicode ? info.u32(32) : std::optional<std::uint32_t>(0);
    if (!suffix_offset || !suffix_unicode_offset) return std::nullopt;
    auto suffix = info_text(info, *suffix_offset, *suffix_unicode_offset);
    // A local target wins when both bits are set. Its base and suffix are joined with no
    // separator: base "C:\a" with an empty suffix gives "C:\a".
    if (*flags & kVolumeIdAndLocalBasePath) {
        const auto base_offset = info.u32(16);
        const auto base_unicode_offset = has_unicode ? info.u32(28) : std::optional<std::uint32_t>(0);
        if (!base_offset || !base_unicode_offset || !suffix) return std::nullopt;
        auto base = info_text(info, *base_offset, *base_unicode_offset);
        if (base) *base += *suffix;
        return base;
    }
    if (*flags & kCommonNetworkRelativeLink) {
        const auto network_offset = info.u32(20);
        if (!network_offset) return std::nullopt;
        return network_target(info, *network_offset, suffix);
    }
    return std::nullopt;
}

}  // namespace

std::optional<ShellLinkContents> decode_shell_link(std::string_view bytes) {
    const ByteReader reader(bytes);
    if (reader.u32(0) != kHeaderSize || !reader.has(0, kHeaderSize)) return std::nullopt;
    if (bytes.substr(4, 16) != std::string_view(reinterpret_cast<const char*>(kLinkClassId.data()), 16))
        return std::nullopt;
    // The dereference cannot fail, because has(0, kHeaderSize) was just checked.
    const std::uint32_t flags = *reader.u32(20);
    std::size_t at = kHeaderSize;
    // The ID list is skipped by its 16-bit size without being read.
    if (flags & kHasLinkTargetIdList) {
        const auto size = reader.u16(at);
        if (!size) return std::nullopt;
        at += 2 + *size;
    }
    ShellLinkContents contents;
    if (flags & kHasLinkInfo) {
        const auto size = reader.u32(at);
        // The block's first field is its own size, and the whole block must lie inside the data.
        if (!size || !reader.has(at, *size)) return std::nullopt;
        const ByteReader info(bytes.substr(at, *size));
        auto target = link_info_target(info);
        if (!target) return std::nullopt;
        contents.target = *target;
        // A missing drive type leaves the field empty without failing the decode.
        contents.drive_type = link_info_drive_type(info);
        at += *size;
    }
    const std::uint32_t unit = (flags & kIsUnicode) ? 2 : 1;
    // The strings follow in this bit order, each with a 16-bit count of units (two bytes each when
    // the Unicode bit is set). Working directory, arguments and icon location are read only to be
    // skipped. Bytes after the last string are not read.
    for (std::uint32_t bit : {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation}) {
        if (!(flags & bit)) continue;
        const auto count = reader.u16(at);
        if (!count || !reader.has(at + 2, unit * *count)) return std::nullopt;
        std::string text = unit == 2 ? utf16_to_utf8(*reader.unicode(at + 2, *count))
                                     : latin1_to_utf8(bytes.substr(at + 2, *count));
        // Some writers count a string's terminating zero in its length; nothing after a zero is
        // part of a Windows string.
        text.resize(std::min(text.size(), text.find('\0')));
        if (bit == kHasName) contents.description = text;
        // The relative path gives the target only when there is no link information, so a target
        // from link information is never overwritten.
        if (bit == kHasRelativePath && !(flags & kHasLinkInfo)) contents.target = text;
        at += 2 + unit * *count;
    }
    return contents;
}

}  // namespace platform
