/*
 * Works out the six mileage-slot rules of a survey from its availability codes and the kind of
 * data searched. CodeRule looks one code up in a table by kind. An "aro" survey takes one code per
 * slot. A "trk" survey fills slots 1, 4 and 5 from groups of components: it takes the largest rule
 * among the selected parameters of the group, and when none is selected it falls back on which
 * codes the group's components hold.
 */
#include "magscan/inventory/component_rules.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Availability codes of components 6 to 10 are always 0.
int ComponentCode(const ComponentCodes& codes, int component) {
    // Components above 5 thus give rule 0 through CodeRule and never match a code from 1 to 8 in
    // UnselectedSlotRule.
    return (component >= 1 && component <= 5) ? codes[component - 1] : 0;
}

bool KindIsOneOf(KindOfData kind, std::initializer_list<KindOfData> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The rule of a "trk" slot that no selected parameter speaks for: taken from what its components
// hold, the first fitting line winning.
std::int16_t UnselectedSlotRule(std::initializer_list<int> components, const ComponentCodes& codes,
                                KindOfData kind) {
    auto any_code = [&](int value) {
        return std::any_of(components.begin(), components.end(),
                           [&](int c) { return ComponentCode(codes, c) == value; });
    };
    // Order decides the result. A group holding codes 1 and 4 under Analog gives 1 at this line,
    // while one holding only code 4 passes the first three lines and gives 2 at the fourth.
    if (any_code(1) && !KindIsOneOf(kind, {KindOfData::Digital, KindOfData::Only})) return 1;
    if (any_code(2) && !KindIsOneOf(kind, {KindOfData::Analog, KindOfData::Only})) return 1;
    if (any_code(3) && kind != KindOfData::Only) return 1;
    if (any_code(4) && !KindIsOneOf(kind, {KindOfData::Digital, KindOfData::Only})) return 2;
    // Digital data counts like code 2 does: not in an analog search, not when only data held
    // elsewhere is wanted.
    if (any_code(5) && !KindIsOneOf(kind, {KindOfData::Analog, KindOfData::Only})) return 2;
    if (any_code(6) && kind != KindOfData::Only) return 2;
    if (any_code(7) && KindIsOneOf(kind, {KindOfData::Only, KindOfData::Including})) return 3;
    if (any_code(8) && KindIsOneOf(kind, {KindOfData::Only, KindOfData::Including})) return 4;
    return 0;
}

// A "trk" slot fed by several parameters/components.
std::int16_t SharedSlotRule(std::initializer_list<int> components, const ComponentCodes& codes,
                            KindOfData kind, const std::array<std::int16_t, 12>& Parameters) {
    bool any_selected = false;
    std::int16_t largest = 0;
    for (int c : components) {
        // Only a parameter set to exactly 1 counts as selected.
        if (Parameters[c - 1] != 1) continue;
        any_selected = true;
        // Example: slot {4,5,9} with parameters 4 and 5 selected, codes 1 and 5, kind Analog.
        // CodeRule gives 1 and 0, so the slot's rule is 1.
        largest = std::max(largest, CodeRule(ComponentCode(codes, c), kind));
    }
    return any_selected ? largest : UnselectedSlotRule(components, codes, kind);
}

}  // namespace

std::int16_t CodeRule(int code, KindOfData kind) {
    // Columns: ANAL, DIGI, INCL, ONLY, any other kind.
    static constexpr std::int16_t kRules[8][5] = {
        {1, 0, 1, 0, 1}, {0, 1, 1, 0, 1}, {1, 1, 1, 0, 1}, {2, 0, 2, 0, 2},
        {0, 2, 2, 0, 2}, {2, 2, 2, 0, 2}, {0, 0, 3, 3, 0}, {0, 0, 4, 4, 0},
    };
    // Any code outside 1 to 8 gives rule 0.
    if (code < 1 || code > 8) return 0;
    // Column 4 serves every kind not named below.
    int column = 4;
    if (kind == KindOfData::Analog) column = 0;
    else if (kind == KindOfData::Digital) column = 1;
    else if (kind == KindOfData::Including) column = 2;
    else if (kind == KindOfData::Only) column = 3;
    return kRules[code - 1][column];
}

ComponentRuleSet ComponentRules(Family family, KindOfData kind, const ComponentCodes& codes,
                                const std::array<std::int16_t, 12>& Parameters) {
    // Slot 0 (navigation) is fixed at 1. The other five start at 0, which is what families other
    // than aro and trk keep.
    ComponentRuleSet rules{1, 0, 0, 0, 0, 0};
    if (family == Family::Aro) {
        // For aro, codes 1 to 5 map straight onto slots 1 to 5.
        for (int j = 1; j <= 5; ++j) rules[j] = CodeRule(codes[j - 1], kind);
    } else if (family == Family::Trk) {
        rules[1] = SharedSlotRule({1, 8}, codes, kind, Parameters);
        // Slots 2 and 3 follow their own component alone, whether or not its parameter is
        // selected.
        rules[2] = CodeRule(ComponentCode(codes, 2), kind);
        rules[3] = CodeRule(ComponentCode(codes, 3), kind);
        rules[4] = SharedSlotRule({4, 5, 9}, codes, kind, Parameters);
        rules[5] = SharedSlotRule({6, 7}, codes, kind, Parameters);
    }
    return rules;
}
