#pragma once
// How each mileage slot of a survey is finally taken: 0 = set to 0, 1 or 3 = keeps the mileage
// collected for it, 2 or 4 = takes the navigation mileage (slot 1). Rule 1 is always 1.
#include <array>
#include <cstdint>
#include <string_view>

#include "magscan/criteria/criteria_set.h"
#include "magscan/format/family.h"
#include "magscan/inventory/pre_filters.h"

using ComponentRuleSet = std::array<std::int16_t, 6>;

// The rule of one availability code under the data kind.
std::int16_t CodeRule(int code, KindOfData kind);

// The six rules of a survey of the given family ("aro", "trk"; any other keeps rules 2 to 6 at 0).
ComponentRuleSet ComponentRules(Family family, KindOfData kind, const ComponentCodes& codes,
                                const std::array<std::int16_t, 12>& Parameters);
