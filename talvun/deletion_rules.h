#pragma once
// What the suite installs in each file-bearing component folder, and so what the removal deletes.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "talvun/component_table.h"

namespace talvun {

struct DeletionRule {
    std::string_view listing_pattern;             // pattern of the folder listing
    std::span<const std::string_view> extensions;  // lower-case extensions deleted; empty = every listed file
};

// The rule of a file-bearing component; none for any other.
const DeletionRule* DeletionRuleFor(Component component);

// The part of a file name from its last "." on, in lower case; empty when there is no ".".
std::string LowerCaseExtension(std::string_view fileName);

// True when the rule deletes a file of this name that its listing returned.
bool RuleDeletes(const DeletionRule& rule, std::string_view fileName);

}  // namespace talvun
