#include "talvun/deletion_rules.h"

#include <algorithm>
#include <array>
#include <cctype>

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
    std::string extension(fileName.substr(dot));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool RuleDeletes(const DeletionRule& rule, std::string_view fileName) {
    if (rule.extensions.empty()) return true;
    const auto extension = LowerCaseExtension(fileName);
    return std::find(rule.extensions.begin(), rule.extensions.end(), extension) != rule.extensions.end();
}

}  // namespace talvun
