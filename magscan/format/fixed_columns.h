#pragma once
// Reads fixed-column text lines: character fields as they stand (short lines padded with blanks),
// numeric fields with blanks ignored, and fixed-point fields whose last d digits are the decimals
// when they hold no decimal point. Columns are numbered from 1, both ends included.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class FixedColumns {
public:
    explicit FixedColumns(std::string_view line) : line_(line) {}

    // Columns first..last, blank-padded when the line is shorter; a carriage return reads as a blank.
    std::string text(int first, int last) const;
    // One character, a blank beyond the line's end.
    char at(int column) const;
    // An integer: digits with an optional leading sign, blanks anywhere ignored; all blanks read 0.
    // No value when anything else stands in the field or the number does not fit 32 bits.
    std::optional<std::int32_t> integer(int first, int last) const;
    // A fixed-point number with d implied decimals; an explicit point or exponent overrides them.
    std::optional<double> fixed_point(int first, int last, int decimals) const;

    std::string_view line() const { return line_; }

private:
    std::string_view line_;
};

// The same rules applied to a field already cut out of its line.
std::optional<std::int32_t> read_integer_field(std::string_view field);
std::optional<double> read_fixed_point_field(std::string_view field, int decimals);
