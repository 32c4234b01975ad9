/*
 * Changes the case of ASCII letters only. Every other byte, UTF-8 sequences included, passes
 * unchanged, so the length never changes.
 */
#include "platform/text_case.h"

namespace platform {

char lower_letter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

namespace {
char upper_letter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string lower_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower_letter(c);
    return out;
}

std::string upper_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper_letter(c);
    return out;
}

// Sizes are compared first; then the bytes are compared pairwise after lower-casing, so "É" and
// "é" differ.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_letter(a[i]) != lower_letter(b[i])) return false;
    return true;
}

}  // namespace platform
