#pragma once
// Matching a file name against a wildcard pattern as Windows listings do: '*' any run of
// characters, '?' one character, letters without regard to case; a pattern ending in ".*" also
// matches the name without that extension ("*.*" matches every name), and one ending in "."
// matches names without a dot.
#include <string_view>

namespace platform {

bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace platform
