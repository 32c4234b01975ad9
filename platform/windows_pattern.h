#pragma once
// File name patterns as Windows folder listings apply them: "*" any run of characters, "?" one
// character, letters without regard to case, and a final ".*" that also matches a name without
// any extension ("*.*" matches every name, "ST5UNST.*" matches "ST5UNST").
#include <string_view>

namespace platform {

bool matches_windows_pattern(std::string_view pattern, std::string_view name);

}  // namespace platform
