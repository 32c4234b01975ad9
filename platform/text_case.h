#pragma once
// Letter case as Windows names and the search keys use it: only A-Z and a-z change case.
#include <string>
#include <string_view>

namespace platform {

char lower_letter(char c);
std::string lower_case(std::string_view text);
std::string upper_case(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace platform
