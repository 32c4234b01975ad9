/*
 * Reads and writes registry export files. reg_file_form finds the encoding, header version and
 * line ends from a file's bytes. Reader decodes the text in that encoding, splits it into numbered
 * lines and walks them. It applies key lines, value lines and deletions to a RegistryData and
 * throws RegFileError with the line number at the first problem. write_reg_file writes each key
 * and its values, wraps long hex data, then converts line ends and encodes the text in the given
 * form. In a version 4 file, text values spelled in hex are single bytes, widened on reading and
 * narrowed on writing.
 */
#include "platform/emulated/reg_file.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/ini_file.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

constexpr std::size_t kHexLineWidth = 76;
// The registry's own limit on the levels below a root.
constexpr std::size_t kMaxKeyLevels = 512;

// The types a version 4 file keeps as single-byte text: in Latin-1 in an ANSI file, in UTF-8 in a
// file in a Unicode encoding, which holds every character that way.
bool HoldsText(std::uint32_t type) {
    return type == reg_type::kText || type == reg_type::kExpandableText || type == reg_type::kMultiText;
}

// Single-byte text becomes UTF-16LE units: the bytes are read as Latin-1 in an ANSI file and as
// UTF-8 otherwise.
std::vector<std::uint8_t> widened_text(const std::vector<std::uint8_t>& bytes, RegFileEncoding encoding) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return utf8_to_utf16le(encoding == RegFileEncoding::Ansi ? latin1_to_utf8(text) : std::string(text));
}

// The reverse of widened_text: UTF-16LE becomes Latin-1 for an ANSI file and UTF-8 otherwise.
std::vector<std::uint8_t> narrowed_text(const std::vector<std::uint8_t>& units, RegFileEncoding encoding) {
    const std::string utf8 = utf16le_to_utf8(units.data(), units.size());
    const std::string text = encoding == RegFileEncoding::Ansi ? utf8_to_latin1(utf8) : utf8;
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

struct Line {
    std::size_t number;
    std::string text;
};

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

bool starts_with_bytes(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The first line that holds more than blanks, without its line end.
std::string_view first_text_line(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Accepts both "\n" and "\r\n" line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trim(line);
        if (!line.empty()) return line;
        pos = end + 1;
    }
    return {};
}

std::string utf16_text(std::string_view bytes) {
    return utf16le_to_utf8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The file's text as UTF-8, in the encoding of its form.
std::string decode_file_text(std::string_view bytes, RegFileEncoding encoding) {
    switch (encoding) {
        // UTF-16 text without its mark decodes to empty text, which reads as an empty registry.
        case RegFileEncoding::Utf16Le: return starts_with_bytes(bytes, kUtf16Mark) ? utf16_text(bytes.substr(2)) : "";
        case RegFileEncoding::Utf8WithBom: return std::string(bytes.substr(kUtf8Mark.size()));
        case RegFileEncoding::Ansi: return latin1_to_utf8(bytes);
        case RegFileEncoding::Utf8: return std::string(bytes);
    }
    return std::string(bytes);
}

std::string encode_file_text(std::string_view text, RegFileEncoding encoding) {
    switch (encoding) {
        case RegFileEncoding::Utf16Le: {
            const auto units = utf8_to_utf16le(text);
            return std::string(kUtf16Mark).append(units.begin(), units.end());
        }
        case RegFileEncoding::Utf8WithBom: return std::string(kUtf8Mark).append(text);
        case RegFileEncoding::Ansi: return utf8_to_latin1(text);
        case RegFileEncoding::Utf8: return std::string(text);
    }
    return std::string(text);
}

std::vector<Line> split_lines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    std::size_t number = 1;
    // `<=` makes text that ends in a line feed give a final empty line, and empty text give one
    // empty line. Numbers start at 1 for error messages.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(Line{number++, std::move(line)});
        pos = end + 1;
    }
    return lines;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// max_digits bounds the value: 8 digits fit in 32 bits and 2 digits fit in a byte.
std::optional<std::uint32_t> parse_hex_number(std::string_view text, std::size_t max_digits) {
    if (text.empty() || text.size() > max_digits) return std::nullopt;
    std::uint32_t number = 0;
    for (char c : text) {
        const int digit = hex_digit(c);
        if (digit < 0) return std::nullopt;
        number = number * 16 + static_cast<std::uint32_t>(digit);
    }
    return number;
}

class Reader {
public:
    explicit Reader(std::string_view bytes)
        : encoding_(reg_file_form(bytes).encoding), lines_(split_lines(decode_file_text(bytes, encoding_))) {}

    RegistryData read() {
        read_header();
        while (next_ < lines_.size()) {
            const Line& line = lines_[next_++];
            const std::string_view text = trim(line.text);
            // Blank lines and lines that start with ';' are skipped wherever they stand.
            if (text.empty() || text.front() == ';') continue;
            if (text.front() == '[') {
                read_section(line.number, text);
            } else if (text.front() == '"' || text.front() == '@') {
                read_value(line.number, text);
            } else {
                throw RegFileError(line.number, "neither a key, a value nor a comment");
            }
        }
        return std::move(data_);
    }

private:
    void read_header() {
        while (next_ < lines_.size() && trim(lines_[next_].text).empty()) ++next_;
        if (next_ >= lines_.size()) return;  // an empty file is an empty registry
        const Line& line = lines_[next_++];
        const std::string_view header = trim(line.text);
        if (header == kRegFileHeader) return;
        if (header == kRegFileHeaderVersion4) {
            version4_ = true;
            return;
        }
        throw RegFileError(line.number, "the file does not begin with \"" + std::string(kRegFileHeader) + "\"");
    }

    void read_section(std::size_t number, std::string_view text) {
        if (text.back() != ']') throw RegFileError(number, "a key line must end with \"]\"");
        std::string_view path = text.substr(1, text.size() - 2);
        // A leading '-' deletes the key. current_ is then null, so value lines that follow it are
        // refused until the next key line.
        const bool deletion = !path.empty() && path.front() == '-';
        if (deletion) path.remove_prefix(1);
        const std::size_t slash = path.find('\\');
        const std::string_view root_name = path.substr(0, slash);
        const auto root = registry_root_from_name(root_name);
        if (!root) throw RegFileError(number, "unknown root \"" + std::string(root_name) + "\"");
        const auto levels = registry_path_levels(slash == std::string_view::npos ? "" : path.substr(slash + 1));
        if (!levels) throw RegFileError(number, "a key name is empty");
        if (levels->size() > kMaxKeyLevels)
            throw RegFileError(number, "a key lies more than " + std::to_string(kMaxKeyLevels) + " levels deep");
        current_ = nullptr;
        if (deletion) {
            delete_key_levels(data_.root(*root), *levels);
        } else {
            // The created key receives the value lines that follow, up to the next key line.
            current_ = &create_key_levels(data_.root(*root), *levels);
        }
    }

    void read_value(std::size_t number, std::string_view text) {
        if (!current_) throw RegFileError(number, "a value line outside a key");
        std::string name;
        // '@' names the default value, which is kept under an empty name.
        if (text.front() == '@') {
            text.remove_prefix(1);
        } else {
            name = read_quoted(number, text);
        }
        text = trim(text);
        if (text.empty() || text.front() != '=') throw RegFileError(number, "\"=\" expected after the value name");
        const std::string data = with_continuations(number, trim(text.substr(1)));
        // "-" as data deletes the value instead of setting it.
        if (data == "-") {
            delete_key_value(*current_, name);
            return;
        }
        set_key_value(*current_, name, read_data(number, data));
    }

    // Hex data continues over the following lines while a line ends with "\".
    std::string with_continuations(std::size_t number, std::string_view first) {
        std::string data(first);
        // Only hex data continues onto the next line; a quoted text ending in '\' is left alone.
        if (!starts_with_ignoring_case(data, "hex")) return data;
        while (!data.empty() && data.back() == '\\') {
            data.pop_back();
            if (next_ >= lines_.size()) throw RegFileError(number, "the value continues past the end of the file");
            // Continued lines are trimmed and joined directly: "hex:41,42,\" followed by "43"
            // reads as "hex:41,42,43".
            data += std::string(trim(lines_[next_++].text));
        }
        return data;
    }

    // Reads a quoted text with its escapes and removes it from the front of `text`.
    static std::string read_quoted(std::size_t number, std::string_view& text) {
        std::string out;
        for (std::size_t i = 1; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                // The view now starts right after the closing quote, so the caller can check what
                // follows.
                text.remove_prefix(i + 1);
                return out;
            }
            if (c == '\\') {
                if (i + 1 >= text.size() || (text[i + 1] != '\\' && text[i + 1] != '"'))
                    throw RegFileError(number, "a backslash in a quoted text must be written \\\\");
                out.push_back(text[++i]);
            } else {
                out.push_back(c);
            }
        }
        throw RegFileError(number, "a quoted text is not closed");
    }

    RegistryValue read_data(std::size_t number, std::string_view text) const {
        if (!text.empty() && text.front() == '"') {
            std::string rest(text);
            std::string_view view = rest;
            std::string value = read_quoted(number, view);
            if (!trim(view).empty()) throw RegFileError(number, "unexpected text after the closing quote");
            return RegistryValue::text(value);
        }
        if (starts_with_ignoring_case(text, "dword:")) {
            // At most eight digits, so the number fits in 32 bits; "dword:" alone or "dword:1G"
            // fails.
            const auto number_value = parse_hex_number(text.substr(6), 8);
            if (!number_value) throw RegFileError(number, "dword: needs one to eight hexadecimal digits");
            return RegistryValue::dword(*number_value);
        }
        if (starts_with_ignoring_case(text, "hex")) return read_hex(number, text.substr(3));
        throw RegFileError(number, "unknown value data");
    }

    RegistryValue read_hex(std::size_t number, std::string_view text) const {
        RegistryValue value;
        value.type = reg_type::kBinary;
        if (!text.empty() && text.front() == '(') {
            const auto close = text.find(')');
            const auto type = close == std::string_view::npos ? std::nullopt : parse_hex_number(text.substr(1, close - 1), 8);
            if (!type) throw RegFileError(number, "hex(N): needs a hexadecimal type number");
            value.type = *type;
            // This runs only after a ')' was found, since the type is none without one.
            text.remove_prefix(close + 1);
        }
        if (text.empty() || text.front() != ':') throw RegFileError(number, "\":\" expected after hex");
        text.remove_prefix(1);
        value.data = read_bytes(number, text);
        // Only version 4 files keep text types as single bytes, so only they are widened.
        if (version4_ && HoldsText(value.type)) value.data = widened_text(value.data, encoding_);
        return value;
    }

    static std::vector<std::uint8_t> read_bytes(std::size_t number, std::string_view text) {
        std::vector<std::uint8_t> bytes;
        std::size_t pos = 0;
        while (pos <= text.size()) {
            std::size_t end = text.find(',', pos);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view item = trim(text.substr(pos, end - pos));
            pos = end + 1;
            // Empty items are skipped, so "hex:" gives no bytes, and spaces or a trailing comma
            // are accepted.
            if (item.empty()) continue;
            const auto byte = parse_hex_number(item, 2);
            if (!byte) throw RegFileError(number, "\"" + std::string(item) + "\" is not a hexadecimal byte");
            bytes.push_back(static_cast<std::uint8_t>(*byte));
        }
        return bytes;
    }

    RegFileEncoding encoding_;
    std::vector<Line> lines_;
    std::size_t next_ = 0;
    bool version4_ = false;
    RegistryData data_;
    RegistryKey* current_ = nullptr;
};

// Long hex data continues over lines ending in "\\", each break after a comma.
std::string wrapped_hex(const std::string& line, std::size_t prefix_size) {
    std::string out;
    std::string current = line.substr(0, prefix_size);
    std::size_t pos = prefix_size;
    while (true) {
        const std::size_t comma = line.find(',', pos);
        current.append(line, pos, comma == std::string::npos ? std::string::npos : comma - pos);
        if (comma == std::string::npos) break;
        current.push_back(',');
        pos = comma + 1;
        // A line is closed with "\" once three more characters would pass kHexLineWidth.
        // Continuation lines start with two spaces, which the reader trims.
        if (current.size() + 3 > kHexLineWidth) {
            out.append(current).append("\\\n");
            current = "  ";
        }
    }
    return out.append(current);
}

std::string value_line(const std::string& name, const RegistryValue& value, const RegFileForm& form) {
    const std::string prefix = registry_value_name_text(name) + "=";
    // Text that does not read back from "text" is written in hex, as single bytes in version 4.
    const bool narrow = form.version4 && HoldsText(value.type) && !registry_value_writes_as_quoted_text(value);
    const std::string data = narrow ? registry_hex_data_text(value.type, narrowed_text(value.data, form.encoding))
                                    : registry_value_data_text(value);
    if (!data.starts_with("hex")) return prefix + data;
    // Only hex data is wrapped; quoted text and dword data stay on one line.
    return wrapped_hex(prefix + data, prefix.size() + data.find(':') + 1);
}

void write_key(std::string& out, const std::string& path, const RegistryKey& key, bool is_root, const RegFileForm& form) {
    // A root gets a key line only when it holds values, while its subkeys always get one. Each key
    // line is followed by its values and a blank line.
    if (!is_root || !key.values.empty()) {
        out.append("[").append(path).append("]\n");
        for (const auto& [name, value] : key.values) out.append(value_line(name, value, form)).append("\n");
        out.append("\n");
    }
    for (const auto& sub : key.subkeys) {
        std::string sub_path = path;
        sub_path.append("\\").append(sub.name);
        write_key(out, sub_path, sub, false, form);
    }
}

}  // namespace

RegFileForm reg_file_form(std::string_view bytes) {
    RegFileForm form;
    std::string text;
    if (starts_with_bytes(bytes, kUtf16Mark)) {
        text = utf16_text(bytes.substr(kUtf16Mark.size()));
    } else {
        text = std::string(bytes.substr(starts_with_bytes(bytes, kUtf8Mark) ? kUtf8Mark.size() : 0));
        form.encoding = starts_with_bytes(bytes, kUtf8Mark) ? RegFileEncoding::Utf8WithBom : RegFileEncoding::Utf8;
    }
    const std::string_view header = first_text_line(text);
    // A file whose lines are all blank gets the default form.
    if (header.empty()) return RegFileForm{};
    form.version4 = header == kRegFileHeaderVersion4;
    // A version 4 file without a mark is read as Latin-1.
    if (form.version4 && form.encoding == RegFileEncoding::Utf8) form.encoding = RegFileEncoding::Ansi;
    const auto first_end = text.find('\n');
    // Line ends are judged by the first line only, and text without a line feed counts as CRLF.
    form.crlf = first_end == std::string::npos || (first_end > 0 && text[first_end - 1] == '\r');
    return form;
}

RegistryData parse_reg_file(std::string_view bytes) { return Reader(bytes).read(); }

std::string write_reg_file(const RegistryData& data, const RegFileForm& form) {
    std::string text(form.version4 ? kRegFileHeaderVersion4 : kRegFileHeader);
    text.append("\n\n");
    for (const auto& root : data.roots) write_key(text, root.name, root, true, form);
    // Conversion runs on the finished text, so every line end, including the breaks in wrapped
    // hex, becomes "\r\n".
    if (form.crlf) {
        std::string with_crlf;
        with_crlf.reserve(text.size() + text.size() / 16);
        for (char c : text) {
            if (c == '\n') with_crlf.push_back('\r');
            with_crlf.push_back(c);
        }
        text = std::move(with_crlf);
    }
    // Encoding comes last, so a UTF-16 or UTF-8 mark comes before the header.
    return encode_file_text(text, form.encoding);
}

}  // namespace platform
