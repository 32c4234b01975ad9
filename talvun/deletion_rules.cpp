#include "talvun/deletion_rules.h"

#include <algorithm>

#include "platform/text_case.h"

namespace talvun {
namespace {

constexpr std::array<std::string_view, 7> kProgramExtensions = {".exe", ".las", ".los", ".bin",
                                                                 ".txt", ".ico", ".dll"};
constexpr std::array<std::string_view, 4> kInventoryExtensions = {".inv", ".cod", ".arf", ".are"};

// In the order of the file-bearing components of the component table.
constexpr std::array<DeletionRule, 4> kRules = {{
    {"*.*", kProgramExtensions},
    {"*.b00", {}},
    {"trkven*.*", kInventoryExtensions},
    {"hydcst*.*", kInventoryExtensions},
}};

}  // namespace

const DeletionRule* DeletionRuleFor(Component component) {
    if (component < Component::Software || component > Component::HydrographicInventory) return nullptr;
    return &kRules[static_cast<std::size_t>(component) - static_cast<std::size_t>(Component::Software)];
}

std::string LowerCaseExtension(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return {};
    return platform::lower_case(fileName.substr(dot));
}

bool RuleDeletes(const DeletionRule& rule, std::string_view fileName) {
    if (rule.extensions.empty()) return true;
    const auto extension = LowerCaseExtension(fileName);
    return std::find(rule.extensions.begin(), rule.extensions.end(), extension) != rule.extensions.end();
}

}  // namespace talvun
