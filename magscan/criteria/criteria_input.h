#pragma once
// Reading the criteria file line by line. A file that ends before its END group, or a number that
// cannot be read, is an error naming the criteria file and the line. A UTF-8 byte-order mark at the
// start of the file (Windows editors write one) is skipped; UTF-16 text is an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "magscan/format/text_files.h"

class CriteriaInput {
public:
    explicit CriteriaInput(TextInput& file) : file_(file) {}

    // The next line of the criteria file, without its line end.
    std::string next_line();
    // An integer in columns first..last of `line` (blanks ignored, all blanks read 0).
    std::int32_t integer(std::string_view line, int first, int last);
    // Throws the error about the line last read.
    [[noreturn]] void fail(std::string_view what);
    // Notes a likely mistake on the line last read (or on line `line`), which the search reads on
    // as written.
    void warn(std::string_view what) { warn(line_number(), what); }
    void warn(std::size_t line, std::string_view what);
    const std::vector<std::string>& warnings() const { return warnings_; }

    const std::string& path() const { return file_.path(); }
    std::size_t line_number() const { return file_.line_number(); }

private:
    TextInput& file_;
    std::vector<std::string> warnings_;
};
