/*
 * Splits one line of delimited text into views of its fields, copying only those quoted fields
 * whose doubled quotes must be collapsed, and finds a column in a header row by a name compared
 * without regard to case. split fills fields_ with views into the line or into unquoted_, and
 * operator[] trims blanks only when a field is read. FindColumn reads the header through
 * operator[], so its names are compared trimmed.
 */
#include "tools/tracks/delimited_row.h"

#include <algorithm>
#include <cctype>

namespace tracks {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// unquoted_ is kept, not cleared: its strings are refilled from index 0 on each split, so their
// capacity is reused from line to line.
bool DelimitedRow::split(std::string_view line, char delimiter) {
    fields_.clear();
    std::size_t quoted_count = 0;
    std::size_t pos = 0;
    while (true) {
        std::size_t start = pos;
        while (start < line.size() && line[start] == ' ') ++start;
        if (start < line.size() && line[start] == '"') {
            // A quoted field: find its closing quote, skipping doubled quotes.
            std::size_t end = start + 1;
            bool doubled = false;
            while (true) {
                end = line.find('"', end);
                if (end == std::string_view::npos) return false;
                // Two quotes in a row stand for one literal quote, so the search goes on past the
                // pair; in "a""b" the closing quote is the one after b.
                if (end + 1 < line.size() && line[end + 1] == '"') {
                    doubled = true;
                    end += 2;
                    continue;
                }
                break;
            }
            std::string_view content = line.substr(start + 1, end - start - 1);
            if (doubled) {
                if (unquoted_.size() <= quoted_count) unquoted_.emplace_back();
                std::string& text = unquoted_[quoted_count++];
                text.clear();
                for (std::size_t i = 0; i < content.size(); ++i) {
                    text.push_back(content[i]);
                    // Skips the second quote of a pair, so the content a""b becomes a"b.
                    if (content[i] == '"') ++i;
                }
                content = text;
            }
            fields_.push_back(content);
            // Text between the closing quote and the next delimiter is dropped; when no delimiter
            // follows, this was the last field.
            pos = line.find(delimiter, end + 1);
        } else {
            const std::size_t end = line.find(delimiter, pos);
            fields_.push_back(line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
            pos = end;
        }
        // A delimiter at the very end of the line still yields one more, empty field: "a," gives
        // the two fields a and an empty one.
        if (pos == std::string_view::npos) return true;
        ++pos;
    }
}

std::string_view DelimitedRow::operator[](std::size_t index) const {
    return index < fields_.size() ? Trim(fields_[index]) : std::string_view{};
}

char GuessDelimiter(std::string_view header_line) {
    if (header_line.find('\t') != std::string_view::npos) return '\t';
    if (header_line.find(',') == std::string_view::npos && header_line.find(';') != std::string_view::npos) return ';';
    return ',';
}

std::optional<std::size_t> FindColumn(const DelimitedRow& header, std::string_view name) {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (SameWord(header[i], name)) return i;
    return std::nullopt;
}

}  // namespace tracks
