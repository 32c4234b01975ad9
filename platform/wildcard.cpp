/*
 * Matches file names against Windows-style wildcard patterns. glob does the plain '*' and '?'
 * match with letter case ignored, and wildcard_match retries it with a trailing ".*" or "."
 * removed.
 */
#include "platform/wildcard.h"

#include "platform/text_case.h"

#include <cctype>
#include <vector>

namespace platform {
namespace {

// Plain glob matching with '*' and '?', iterative so that no pattern can recurse deeply.
bool glob(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && lower_letter(pattern[p]) == lower_letter(name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // After a mismatch that follows a '*', the star takes one more name character and
            // matching resumes just past it. With "a*c" and "abc", the 'c' fails against 'b', so
            // the star takes 'b' and the 'c' then matches 'c'.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
    if (glob(pattern, name)) return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return glob(pattern.substr(0, pattern.size() - 2), name);
    if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string_view::npos)
        return glob(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

}  // namespace platform
