/*
 * Checks which file names each component's deletion rule removes and which components have rules
 * at all. A file counts as deleted only when it passes both the rule's wildcard listing pattern
 * and RuleDeletes. The numbered cases, judged by their files, are the software, the coastlines,
 * the track inventory and the hydrographic inventory. The last test pins down how the extension
 * that rules compare is taken from a name.
 */
#include "talvun/deletion_rules.h"

#include <gtest/gtest.h>

#include "platform/wildcard.h"

namespace {

// Whether a file of this name, met in the component's folder, is deleted: listed by the rule's
// pattern and of a deleted extension.
bool Deleted(int component, const char* name) {
    // The rule is used without a null check; only components 1 to 4 are passed here, and the next
    // test shows each of them has a rule.
    const auto* rule = talvun::DeletionRuleFor(static_cast<talvun::Component>(component));
    return platform::wildcard_match(rule->listing_pattern, name) && talvun::RuleDeletes(*rule, name);
}

TEST(DeletionRules, EachComponentDeletesOnlyWhatTheSuiteInstalls) {
    struct Case { int component; const char* name; bool deleted; };
    // "x.exe.bak" and "x.exe1" fail because only the tail after the last dot counts, and
    // "xtrkven.inv" fails the listing pattern even though its extension is deleted.
    const Case cases[] = {
        {1, "Talven.exe", true},       {1, "GRIDCONV.EXE", true},  {1, "readme.txt", true},
        {1, "NOTES.TXT", true},        {1, "a.b.dll", true},       {1, "talven.las", true},
        {1, "x.los", true},            {1, "x.bin", true},         {1, "x.ico", true},
        {1, "search.mgn", false},      {1, "search.cri", false},   {1, "list.lsl", false},
        {1, "README", false},          {1, "x.exe.bak", false},    {1, "x.exe1", false},
        {2, "world.b00", true},        {2, "WORLD.B00", true},     {2, "world.b01", false},
        {2, "world.cs4", false},       {2, "b00", false},
        {3, "trkven.inv", true},       {3, "TRKVEN.COD", true},    {3, "trkvenA1.are", true},
        {3, "trkven.arf", true},       {3, "trkven.mgn", false},   {3, "xtrkven.inv", false},
        {3, "hydcst.inv", false},      {3, "trkven", false},
        {4, "hydcst.inv", true},       {4, "HydCst02.Are", true},  {4, "hydcst.a93", false},
        {4, "trkven.inv", false},      {4, "hydven.ccd", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Deleted(c.component, c.name), c.deleted) << c.component << ' ' << c.name;
}

TEST(DeletionRules, OnlyFileBearingComponentsHaveRules) {
    using talvun::Component;
    // Values outside the enum, -1 and 8, get no rule, just as the grid components do.
    for (Component other : {Component::None, Component::CoastalElevationGrids, Component::InlandLakesGrids,
                            Component::GlobalElevationGrids, static_cast<Component>(-1), static_cast<Component>(8)})
        EXPECT_EQ(talvun::DeletionRuleFor(other), nullptr) << static_cast<int>(other);
    for (Component with_files : {Component::Software, Component::Coastlines, Component::TrackInventory,
                                Component::HydrographicInventory})
        EXPECT_NE(talvun::DeletionRuleFor(with_files), nullptr) << static_cast<int>(with_files);
}

TEST(DeletionRules, ExtensionIsTheLowerCasedTailFromTheLastDot) {
    // "A.B.EXE" gives ".exe", a trailing dot gives ".", and a name that begins with its only dot
    // is entirely extension.
    EXPECT_EQ(talvun::LowerCaseExtension("A.B.EXE"), ".exe");
    EXPECT_EQ(talvun::LowerCaseExtension("README"), "");
    EXPECT_EQ(talvun::LowerCaseExtension("trailing."), ".");
    EXPECT_EQ(talvun::LowerCaseExtension(".Profile"), ".profile");
}

}  // namespace
