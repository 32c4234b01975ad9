/*
 * Builds each field as a string, which right_aligned pads to its width or replaces with asterisks
 * when it is too wide. F rounds in decimal text rather than in binary: it prints the double
 * exactly, keeps the wanted digits and adds one in the last place when the next digit is 5 or
 * more.
 */
#include "magscan/format/fixed_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fixed {
namespace {

std::string right_aligned(const std::string& digits, int width) {
    if (width <= 0) return {};
    // "1234" in a width of 3 gives "***".
    if (static_cast<int>(digits.size()) > width) return std::string(width, '*');
    return std::string(width - digits.size(), ' ') + digits;
}

// Adds one unit in the last place of a string of decimal digits (with an optional '.').
void increment_digits(std::string& digits) {
    // Carries leftward over nines and skips the point, so "9.99" becomes "10.00".
    for (int i = static_cast<int>(digits.size()) - 1; i >= 0; --i) {
        if (digits[i] == '.') continue;
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string I(std::int64_t value, int width) { return I(value, width, 1); }

std::string I(std::int64_t value, int width, int min_digits) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic gives the magnitude even of the most negative int64.
    std::string digits = std::to_string(negative ? -static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value));
    // Zero fill comes before the sign: I(-5, 4, 3) gives "-005".
    if (static_cast<int>(digits.size()) < min_digits) digits.insert(0, min_digits - digits.size(), '0');
    if (negative) digits.insert(digits.begin(), '-');
    return right_aligned(digits, width);
}

std::string F(double value, int width, int decimals) {
    if (!std::isfinite(value)) return std::string(width > 0 ? width : 0, '*');
    // Negative zero is written without a sign, while -0.004 at 2 decimals keeps its sign and gives
    // "-0.00".
    const bool negative = std::signbit(value) && value != 0.0;
    // A double has at most 1074 binary places, so this many decimals print its exact value;
    // the rounding below then sees the true remainder, ties included.
    static constexpr int kExactDecimals = 1080;
    static thread_local char buffer[kExactDecimals + 400];
    std::snprintf(buffer, sizeof buffer, "%.*f", kExactDecimals, std::fabs(value));
    std::string exact(buffer);
    const std::size_t point = exact.find('.');
    // With 0 decimals the point is dropped too: for 2.5 the kept text is "2", the next digit is 5,
    // and the field reads "3".
    std::string kept = exact.substr(0, point + (decimals > 0 ? 1 + decimals : 0));
    const char next_digit = exact[point + 1 + decimals];
    // Rounding sees the stored double, not the typed literal: 2.675 is held just below it, the
    // next digit is 4, and F(2.675, 6, 2) gives "  2.67".
    if (next_digit >= '5') increment_digits(kept);
    if (negative) kept.insert(kept.begin(), '-');
    return right_aligned(kept, width);
}

std::string A(std::string_view text, int width) {
    if (width <= 0) return {};
    std::string field(text.substr(0, static_cast<std::size_t>(width)));
    field.resize(width, ' ');
    return field;
}

std::string X(int count) { return std::string(count > 0 ? count : 0, ' '); }

std::int64_t nearest(double value) { return static_cast<std::int64_t>(std::llround(value)); }

std::string_view trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace fixed

std::string free_form(std::string_view text) {
    std::string line(1, ' ');
    line.append(text);
    return line;
}
