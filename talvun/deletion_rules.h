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

// Patterns of the files that show a folder to be the component's own: the suite's programs in the
// software folder, its coastline files, its inventory files. A folder in which the rules would
// delete something must hold one of them; empty for a component without files.
std::span<const std::string_view> KeyFilePatterns(Component component);

// The names the suite gives the shortcuts of its program group, old and new: a group must hold
// one of them to be emptied.
std::span<const std::string_view> SuiteShortcutNames();

// The part of a file name from its last "." on, in lower case; empty when there is no ".".
std::string LowerCaseExtension(std::string_view fileName);

// True when the rule deletes a file of this name that its listing returned.
bool RuleDeletes(const DeletionRule& rule, std::string_view fileName);

}  // namespace talvun
