#pragma once
// Fixed-width field formatting shared by every file and window line that has a column layout.
// A value too wide for its field is written as w asterisks.
#include <cstdint>
#include <string>
#include <string_view>

namespace fixed {

// Iw: integer right-aligned in w columns.
std::string I(std::int64_t value, int width);
// Iw.m: as Iw, zero-filled to at least m digits.
std::string I(std::int64_t value, int width, int min_digits);
// Fw.d: the exact value rounded to d decimals, halves away from zero, right-aligned in w columns.
// A negative value keeps its minus sign even when it rounds to zero.
std::string F(double value, int width, int decimals);
// Aw: text left-aligned in w columns, blank-padded or cut.
std::string A(std::string_view text, int width);
// nX: n blanks.
std::string X(int count);

// Nearest integer, halves away from zero (how every mileage is shown).
std::int64_t nearest(double value);

// Text without its trailing blanks.
std::string_view trimmed(std::string_view text);

}  // namespace fixed

// A free-form line: one blank followed by the text.
std::string free_form(std::string_view text);
