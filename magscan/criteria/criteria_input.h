#pragma once
// Reading the criteria file line by line. A file that ends before its END group, or a number that
// cannot be read, is an error naming the criteria file and the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

    const std::string& path() const { return file_.path(); }
    std::size_t line_number() const { return file_.line_number(); }

private:
    TextInput& file_;
};
