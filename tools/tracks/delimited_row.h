#pragma once
// Lines of delimited text (CSV, TSV) split into fields. A field that begins with a double quote
// runs to its closing quote, delimiters and doubled quotes ("") inside it included.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracks {

class DelimitedRow {
public:
    // Splits `line`; false when a quoted field lacks its closing quote. The fields stay valid
    // until the next split and while `line` does.
    bool split(std::string_view line, char delimiter);

    std::size_t size() const { return fields_.size(); }
    // Field `index` without surrounding blanks; empty beyond the last field (short rows are
    // common: exports leave trailing empty fields out).
    std::string_view operator[](std::size_t index) const;

private:
    std::vector<std::string_view> fields_;
    // Quoted fields that held doubled quotes. A deque, because the fields view these strings: a
    // vector would move them (and the text of short strings with them) when it grows.
    std::deque<std::string> unquoted_;
};

// The delimiter of a header line: tab, else semicolon when the line holds no comma, else comma.
char GuessDelimiter(std::string_view header_line);

// Index of the column named `name` (compared without regard to case), if the header has one.
std::optional<std::size_t> FindColumn(const DelimitedRow& header, std::string_view name);

}  // namespace tracks
