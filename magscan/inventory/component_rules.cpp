#include "magscan/inventory/component_rules.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Availability codes of components 6 to 10 are always 0.
int ComponentCode(const ComponentCodes& codes, int component) {
    return (component >= 1 && component <= 5) ? codes[component - 1] : 0;
}

bool KindIsOneOf(std::string_view DataKind, std::initializer_list<std::string_view> kinds) {
    return std::find(kinds.begin(), kinds.end(), DataKind) != kinds.end();
}

// The rule of a "trk" slot that no selected parameter speaks for: taken from what its components
// hold, the first fitting line winning.
std::int16_t UnselectedSlotRule(std::initializer_list<int> components, const ComponentCodes& codes,
                                std::string_view kind) {
    auto any_code = [&](int value) {
        return std::any_of(components.begin(), components.end(),
                           [&](int c) { return ComponentCode(codes, c) == value; });
    };
    if (any_code(1) && !KindIsOneOf(kind, {"DIGI", "ONLY"})) return 1;
    if (any_code(2) && !KindIsOneOf(kind, {"ANAL", "ONLY"})) return 1;
    if (any_code(3) && kind != "ONLY") return 1;
    if (any_code(4) && !KindIsOneOf(kind, {"DIGI", "ONLY"})) return 2;
    // Digital data counts like code 2 does: not in an analog search, not when only data held
    // elsewhere is wanted.
    if (any_code(5) && !KindIsOneOf(kind, {"ANAL", "ONLY"})) return 2;
    if (any_code(6) && kind != "ONLY") return 2;
    if (any_code(7) && KindIsOneOf(kind, {"ONLY", "INCL"})) return 3;
    if (any_code(8) && KindIsOneOf(kind, {"ONLY", "INCL"})) return 4;
    return 0;
}

// A "trk" slot fed by several parameters/components.
std::int16_t SharedSlotRule(std::initializer_list<int> components, const ComponentCodes& codes,
                            std::string_view kind, const std::array<std::int16_t, 12>& Parameters) {
    bool any_selected = false;
    std::int16_t largest = 0;
    for (int c : components) {
        if (Parameters[c - 1] != 1) continue;
        any_selected = true;
        largest = std::max(largest, CodeRule(ComponentCode(codes, c), kind));
    }
    return any_selected ? largest : UnselectedSlotRule(components, codes, kind);
}

}  // namespace

std::int16_t CodeRule(int code, std::string_view DataKind) {
    // Columns: ANAL, DIGI, INCL, ONLY, any other kind.
    static constexpr std::int16_t kRules[8][5] = {
        {1, 0, 1, 0, 1}, {0, 1, 1, 0, 1}, {1, 1, 1, 0, 1}, {2, 0, 2, 0, 2},
        {0, 2, 2, 0, 2}, {2, 2, 2, 0, 2}, {0, 0, 3, 3, 0}, {0, 0, 4, 4, 0},
    };
    if (code < 1 || code > 8) return 0;
    int column = 4;
    if (DataKind == "ANAL") column = 0;
    else if (DataKind == "DIGI") column = 1;
    else if (DataKind == "INCL") column = 2;
    else if (DataKind == "ONLY") column = 3;
    return kRules[code - 1][column];
}

ComponentRuleSet ComponentRules(std::string_view family, std::string_view DataKind, const ComponentCodes& codes,
                                const std::array<std::int16_t, 12>& Parameters) {
    ComponentRuleSet rules{1, 0, 0, 0, 0, 0};
    if (family == "aro") {
        for (int j = 1; j <= 5; ++j) rules[j] = CodeRule(codes[j - 1], DataKind);
    } else if (family == "trk") {
        rules[1] = SharedSlotRule({1, 8}, codes, DataKind, Parameters);
        rules[2] = CodeRule(ComponentCode(codes, 2), DataKind);
        rules[3] = CodeRule(ComponentCode(codes, 3), DataKind);
        rules[4] = SharedSlotRule({4, 5, 9}, codes, DataKind, Parameters);
        rules[5] = SharedSlotRule({6, 7}, codes, DataKind, Parameters);
    }
    return rules;
}
