/*
 * Cuts fields out of a fixed-column line by 1-based column and parses them. integer and
 * fixed_point both go through text, so short lines and carriage returns read as blanks, and then
 * through the free functions, which drop every blank before reading. An all-blank field reads as
 * zero, not as missing.
 */
#include "magscan/format/fixed_columns.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

std::string without_blanks(std::string_view field) {
    std::string packed;
    packed.reserve(field.size());
    for (char c : field)
        if (c != ' ') packed.push_back(c);
    return packed;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FixedColumns::text(int first, int last) const {
    std::string field;
    if (last < first) return field;
    field.reserve(last - first + 1);
    // A carriage return is what is left of a line end (CR CR LF, or CR LF read where lines end in
    // LF), never text: written back at a line's end it would be taken for one.
    for (int column = first; column <= last; ++column) field.push_back(at(column) == '\r' ? ' ' : at(column));
    return field;
}

char FixedColumns::at(int column) const {
    // Columns before 1 or past the line's end read as blanks, which is how short lines are padded.
    if (column < 1 || static_cast<std::size_t>(column) > line_.size()) return ' ';
    return line_[column - 1];
}

std::optional<std::int32_t> FixedColumns::integer(int first, int last) const {
    return read_integer_field(text(first, last));
}

std::optional<double> FixedColumns::fixed_point(int first, int last, int decimals) const {
    return read_fixed_point_field(text(first, last), decimals);
}

std::optional<std::int32_t> read_integer_field(std::string_view field) {
    const std::string packed = without_blanks(field);
    if (packed.empty()) return 0;
    std::size_t pos = 0;
    bool negative = false;
    if (packed[0] == '+' || packed[0] == '-') {
        negative = packed[0] == '-';
        pos = 1;
    }
    if (pos == packed.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; pos < packed.size(); ++pos) {
        if (!is_digit(packed[pos])) return std::nullopt;
        value = value * 10 + (packed[pos] - '0');
        // Checked after each digit so the 64-bit accumulator cannot overflow on a long digit
        // string; 2147483648 itself passes here because "-2147483648" is the one value whose
        // magnitude is above the positive limit.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    // "2147483648" is refused here, while "-2147483648" becomes the smallest int32.
    if (value > 2147483647LL || value < -2147483648LL) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<double> read_fixed_point_field(std::string_view field, int decimals) {
    const std::string packed = without_blanks(field);
    if (packed.empty()) return 0.0;
    std::size_t pos = 0;
    bool negative = false;
    if (packed[0] == '+' || packed[0] == '-') {
        negative = packed[0] == '-';
        pos = 1;
    }
    std::string mantissa;
    bool has_point = false;
    int digits = 0;
    // Digits and at most one point form the mantissa; the first other character stops the scan and
    // must begin an exponent.
    for (; pos < packed.size(); ++pos) {
        const char c = packed[pos];
        if (is_digit(c)) {
            mantissa.push_back(c);
            ++digits;
        } else if (c == '.' && !has_point) {
            mantissa.push_back(c);
            has_point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    int exponent = 0;
    bool has_exponent = false;
    if (pos < packed.size()) {
        const char marker = static_cast<char>(std::toupper(static_cast<unsigned char>(packed[pos])));
        // E or D, in either case. The exponent follows the read_integer_field rules, so "1.5E-3"
        // reads 0.0015, and an empty exponent, as in "1.5E", is refused by the size check.
        if (marker != 'E' && marker != 'D') return std::nullopt;
        const auto power = read_integer_field(std::string_view(packed).substr(pos + 1));
        if (!power || packed.size() == pos + 1) return std::nullopt;
        exponent = *power;
        has_exponent = true;
    }
    double value = std::strtod(mantissa.c_str(), nullptr);
    // Implied decimals apply only without an explicit point: "12345" with 2 decimals reads 123.45,
    // "123.4" reads 123.4, and "15E2" with 2 decimals reads 0.15 times 100, that is 15.
    if (!has_point) value /= std::pow(10.0, decimals);
    if (has_exponent) value *= std::pow(10.0, exponent);
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}
