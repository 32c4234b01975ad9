#include "talvun/deletion_rules.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/text_case.h"

namespace talvun {
namespace {

const std::array<DeletionRule, 4>& Rules() {
    static const std::array<DeletionRule, 4> rules = {{
        {"*.*", {".exe", ".las", ".los", ".bin", ".txt", ".ico", ".dll"}},
        {"*.b00", {}},
        {"trkven*.*", {".inv", ".cod", ".arf", ".are"}},
        {"hydcst*.*", {".inv", ".cod", ".arf", ".are"}},
    }};
    return rules;
}

}  // namespace

const DeletionRule* DeletionRuleFor(int componentIndex) {
    if (componentIndex < 1 || componentIndex > 4) return nullptr;
    return &Rules()[static_cast<std::size_t>(componentIndex - 1)];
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
