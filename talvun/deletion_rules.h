#pragma once
// What the suite installs in each file-bearing component folder, and so what the removal deletes.
#include <string>
#include <string_view>
#include <vector>

namespace talvun {

struct DeletionRule {
    std::string listingPattern;           // pattern of the folder listing
    std::vector<std::string> extensions;  // lower-case extensions deleted; empty = every listed file
};

// The rule of component 1 to 4; no value for any other index.
const DeletionRule* DeletionRuleFor(int componentIndex);

// The part of a file name from its last "." on, in lower case; empty when there is no ".".
std::string LowerCaseExtension(std::string_view fileName);

// True when the rule deletes a file of this name that its listing returned.
bool RuleDeletes(const DeletionRule& rule, std::string_view fileName);

// Component indexes with extra work after the listed files.
constexpr int kSoftwareComponent = 1;
constexpr int kHydrographicComponent = 4;

}  // namespace talvun
