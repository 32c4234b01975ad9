#include "magscan/inventory/component_rules.h"

#include <gtest/gtest.h>


TEST(CodeRule, TableOfCodesAndDataKinds) {
    const char* kinds[] = {"ANAL", "DIGI", "INCL", "ONLY", "    ", "BOTH"};
    // Rows: codes 0 to 9; columns as in `kinds`.
    const int expected[10][6] = {
        {0, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 1, 1}, {0, 1, 1, 0, 1, 1}, {1, 1, 1, 0, 1, 1}, {2, 0, 2, 0, 2, 2},
        {0, 2, 2, 0, 2, 2}, {2, 2, 2, 0, 2, 2}, {0, 0, 3, 3, 0, 0}, {0, 0, 4, 4, 0, 0}, {0, 0, 0, 0, 0, 0},
    };
    for (int code = 0; code <= 9; ++code)
        for (int k = 0; k < 6; ++k) EXPECT_EQ(CodeRule(code, KindOfDataOf(kinds[k])), expected[code][k]) << code << kinds[k];
}

TEST(ComponentRules, AroSlotsFollowTheirComponentCodes) {
    struct Case { const char* kind; ComponentCodes codes; ComponentRuleSet rules; };
    const Case cases[] = {
        {"    ", {4, 4, 0, 5, 1}, {1, 2, 2, 0, 2, 1}},
        {"ANAL", {4, 4, 0, 5, 1}, {1, 2, 2, 0, 0, 1}},
        {"ONLY", {1, 2, 3, 7, 8}, {1, 0, 0, 0, 3, 4}},
        {"INCL", {7, 8, 6, 0, 2}, {1, 3, 4, 2, 0, 1}},
    };
    const std::array<std::int16_t, 12> parameters{1, 1, 1, 1, 1};
    for (const auto& c : cases) EXPECT_EQ(ComponentRules(Family::Aro, KindOfDataOf(c.kind), c.codes, parameters), c.rules) << c.kind;
}

TEST(ComponentRules, OtherFamiliesKeepOnlyTheNavigation) {
    const std::array<std::int16_t, 12> parameters{1, 1, 1, 1, 1};
    const ComponentRuleSet navigation_only{1, 0, 0, 0, 0, 0};
    EXPECT_EQ(ComponentRules(Family::Hyd, KindOfData::Other, {1, 2, 3, 4, 5}, parameters), navigation_only);
}

TEST(ComponentRules, TrkSlotsWithSelectedParametersTakeTheLargestRule) {
    // Slot 2 from parameters 1 and 8, slot 5 from 4, 5 and 9, slot 6 from 6 and 7; components 6 to
    // 10 hold nothing, so a selected parameter 8 or 9 adds a rule of 0.
    struct Case { std::array<std::int16_t, 12> parameters; ComponentCodes codes; const char* kind; ComponentRuleSet rules; };
    const Case cases[] = {
        {{1, 1, 1, 1, 1, 0, 0, 0, 0}, {1, 4, 2, 1, 5}, "    ", {1, 1, 2, 1, 2, 0}},
        {{0, 1, 1, 0, 1, 0, 0, 1, 0}, {1, 4, 2, 4, 5}, "ANAL", {1, 0, 2, 0, 0, 0}},
        {{0, 0, 0, 1, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 8}, "INCL", {1, 0, 0, 0, 4, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ComponentRules(Family::Trk, KindOfDataOf(c.kind), c.codes, c.parameters), c.rules) << c.kind;
}

TEST(ComponentRules, TrkSlotsWithoutSelectedParametersFollowTheChain) {
    // Only parameters 2 and 3 selected: slots 2, 5 and 6 go by the chain over their components'
    // codes (components 1; 4 and 5; none for slot 6).
    const std::array<std::int16_t, 12> parameters{0, 1, 1};
    struct Case { ComponentCodes codes; const char* kind; std::int16_t slot2; std::int16_t slot5; };
    const Case cases[] = {
        {{1, 0, 0, 0, 0}, "    ", 1, 0}, {{1, 0, 0, 0, 0}, "DIGI", 0, 0}, {{2, 0, 0, 0, 0}, "ANAL", 0, 0},
        {{2, 0, 0, 0, 0}, "DIGI", 1, 0}, {{3, 0, 0, 0, 0}, "ONLY", 0, 0}, {{4, 0, 0, 0, 0}, "ANAL", 2, 0},
        {{4, 0, 0, 0, 0}, "DIGI", 0, 0},
        // Code 5 is digital data held at KELD: counted in an "INCL" search, not in "ONLY".
        {{5, 0, 0, 0, 0}, "INCL", 2, 0}, {{5, 0, 0, 0, 0}, "ONLY", 0, 0}, {{5, 0, 0, 0, 0}, "ANAL", 0, 0},
        {{5, 0, 0, 0, 0}, "DIGI", 2, 0},
        {{6, 0, 0, 0, 0}, "ONLY", 0, 0}, {{7, 0, 0, 0, 0}, "ONLY", 3, 0}, {{7, 0, 0, 0, 0}, "    ", 0, 0},
        {{8, 0, 0, 0, 0}, "INCL", 4, 0},
        // The first fitting line wins over a larger rule further down.
        {{0, 0, 0, 4, 1}, "    ", 0, 1}, {{0, 0, 0, 8, 3}, "INCL", 0, 1}, {{0, 0, 0, 2, 4}, "ANAL", 0, 2},
    };
    for (const auto& c : cases) {
        const ComponentRuleSet rules = ComponentRules(Family::Trk, KindOfDataOf(c.kind), c.codes, parameters);
        EXPECT_EQ(rules[1], c.slot2) << c.codes[0] << c.kind;
        EXPECT_EQ(rules[4], c.slot5) << c.codes[3] << c.codes[4] << c.kind;
        EXPECT_EQ(rules[5], 0);
    }
}
