/*
 * Converts registry values between their stored form (a type and raw bytes, text as UTF-16LE with
 * a zero unit) and UTF-8 or numbers, and parses root names and key paths. Names and data are
 * written as registry-editor text on one line. Text is written quoted only when
 * RegistryValue::text rebuilds exactly the same bytes; otherwise the dword or hex form keeps the
 * bytes exact.
 */
#include "platform/registry.h"

#include <cstdio>

#include "platform/ini_file.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

// Only the backslash and the double quote are escaped, so a"b becomes "a\"b"; line breaks pass
// unchanged.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

}  // namespace

// A text value that reads back to the same bytes when written as "text".
bool registry_value_writes_as_quoted_text(const RegistryValue& value) {
    // Expandable text is always written as hex(2).
    if (value.type != reg_type::kText) return false;
    const auto text = value.as_text();
    // A line break would split the one-line form.
    if (!text || text->find_first_of("\r\n") != std::string::npos) return false;
    // The rebuilt value differs when the data has bytes after its first zero unit, lacks the zero
    // unit or does not convert back to the same units.
    return RegistryValue::text(*text) == value;
}

std::string_view registry_root_name(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
        case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
        case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
        case RegistryRoot::Users: return "HKEY_USERS";
        case RegistryRoot::CurrentConfig: return "HKEY_CURRENT_CONFIG";
    }
    // Reached only for a value outside the enum.
    return "HKEY_CURRENT_USER";
}

std::optional<RegistryRoot> registry_root_from_name(std::string_view name) {
    for (const RegistryRoot root : kRegistryRoots)
        if (equal_ignoring_case(registry_root_name(root), name)) return root;
    return std::nullopt;
}

std::optional<std::vector<std::string>> registry_path_levels(std::string_view path) {
    std::vector<std::string> levels;
    // The empty path is the root itself: no levels.
    if (path.empty()) return levels;
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = path.find('\\', pos);
        // With no further backslash, npos takes the rest of the path.
        const std::string_view level = path.substr(pos, end == std::string_view::npos ? end : end - pos);
        // Example: "a\b" gives {"a","b"}; "a\", "\a" and "a\\b" each hold an empty level and give
        // none.
        if (level.empty()) return std::nullopt;
        levels.emplace_back(level);
        if (end == std::string_view::npos) return levels;
        pos = end + 1;
    }
}

RegistryValue RegistryValue::text(std::string_view utf8, std::uint32_t type) {
    RegistryValue value;
    value.type = type;
    value.data = utf8_to_utf16le(utf8);
    // Two zero bytes: the terminating zero unit.
    value.data.push_back(0);
    value.data.push_back(0);
    return value;
}

RegistryValue RegistryValue::dword(std::uint32_t number) {
    RegistryValue value;
    value.type = reg_type::kDword;
    // Little-endian: 0x12345678 is stored as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) value.data.push_back(static_cast<std::uint8_t>(number >> shift));
    return value;
}

std::optional<std::string> RegistryValue::as_text() const {
    if (type != reg_type::kText && type != reg_type::kExpandableText) return std::nullopt;
    // A trailing odd byte is ignored; data without a zero unit converts in full.
    std::size_t units = data.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        if (data[2 * i] == 0 && data[2 * i + 1] == 0) {
            units = i;
            break;
        }
    }
    return utf16le_to_utf8(data.data(), units * 2);
}

std::optional<std::uint32_t> RegistryValue::as_dword() const {
    // Any other size is not a dword and is written as hex.
    if (type != reg_type::kDword || data.size() != 4) return std::nullopt;
    return static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
           (static_cast<std::uint32_t>(data[2]) << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
}

}  // namespace platform

namespace platform {

// The empty name is the default value, written "@".
std::string registry_value_name_text(std::string_view name) { return name.empty() ? std::string("@") : quoted(name); }

std::string registry_value_data_text(const RegistryValue& value) {
    if (registry_value_writes_as_quoted_text(value)) return quoted(*value.as_text());
    if (const auto number = value.as_dword()) {
        char text[24];
        // Eight lower-case hex digits: 255 gives dword:000000ff.
        std::snprintf(text, sizeof text, "dword:%08x", *number);
        return text;
    }
    return registry_hex_data_text(value.type, value.data);
}

std::string registry_hex_data_text(std::uint32_t type, const std::vector<std::uint8_t>& bytes) {
    char text[24];
    if (type == reg_type::kBinary) {
        std::snprintf(text, sizeof text, "hex:");
    } else {
        // %x gives the type in hex, so type 11 writes hex(b):. With no bytes the text is just the
        // prefix.
        std::snprintf(text, sizeof text, "hex(%x):", type);
    }
    std::string data = text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(text, sizeof text, i == 0 ? "%02x" : ",%02x", bytes[i]);
        data.append(text);
    }
    return data;
}

}  // namespace platform
