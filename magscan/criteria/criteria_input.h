#pragma once
// Reading the criteria file line by line. A file that ends before its END group, or a number that
// cannot be read, ends the run with an error naming the criteria file and the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct Run;

// The caption of every error about the content of the criteria file.
inline constexpr const char* kCriteriaErrorCaption = "RE-DO CRITERIA SELECTION!";

class CriteriaInput {
public:
    explicit CriteriaInput(Run& run) : run_(run) {}

    // The next line of the criteria file, without its line end.
    std::string next_line();
    // An integer in columns first..last of `line` (blanks ignored, all blanks read 0).
    std::int32_t integer(std::string_view line, int first, int last);
    // Ends the run with an error about the line last read.
    [[noreturn]] void fail(std::string_view what);

    const std::string& path() const;
    std::size_t line_number() const;
    Run& run() { return run_; }

private:
    Run& run_;
};
