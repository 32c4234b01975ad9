/*
 * Matches a name against a Windows wildcard pattern without regard to case: '*' stands for any run
 * of characters and '?' for exactly one. A pattern ending in ".*" is tried again without that end,
 * so "*.*" also matches "README".
 */
#include "platform/windows_pattern.h"

#include <cctype>
#include <vector>

namespace platform {
namespace {

bool same_letter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Glob matching over the set of pattern positions reached so far, so that runs of stars cannot
// make the matching exponential.
void close_over_stars(std::string_view pattern, std::vector<bool>& reached) {
    // A star may match nothing, so reaching it also reaches the position after it; one forward
    // pass covers runs such as "**", since p + 1 is visited next.
    for (std::size_t p = 0; p < pattern.size(); ++p)
        if (reached[p] && pattern[p] == '*') reached[p + 1] = true;
}

bool glob_matches(std::string_view pattern, std::string_view name) {
    // reached[p] means the name read so far can leave the pattern at position p;
    // reached[pattern.size()] means the whole pattern is used. For "a*" and "ab": {0} at the
    // start, {1,2} after 'a', {1,2} after 'b', so it matches.
    std::vector<bool> reached(pattern.size() + 1, false);
    reached[0] = true;
    close_over_stars(pattern, reached);
    for (char c : name) {
        std::vector<bool> next(pattern.size() + 1, false);
        for (std::size_t p = 0; p < pattern.size(); ++p) {
            if (!reached[p]) continue;
            if (pattern[p] == '*') next[p] = true;
            else if (pattern[p] == '?' || same_letter(pattern[p], c)) next[p + 1] = true;
        }
        close_over_stars(pattern, next);
        reached = std::move(next);
    }
    return reached[pattern.size()];
}

}  // namespace

bool matches_windows_pattern(std::string_view pattern, std::string_view name) {
    if (glob_matches(pattern, name)) return true;
    if (pattern.ends_with(".*")) return glob_matches(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

}  // namespace platform
