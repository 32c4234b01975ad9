// The pre-filter chain on builder-made survey blocks.
#include "magscan/inventory/pre_filters.h"

#include <gtest/gtest.h>

#include "tests/magscan/support/search_bench.h"
#include "tests/magscan/support/verdict_letters.h"

namespace {

// Three surveys of two projects: AB01 (1980-1985, around 15 N 35 E, volume 0301, added 2000)
// and CD02 (1990-1995, around 45 S 125 W, volume 0401, added after the run date).
std::string ThreeSurveys() {
    // The first two surveys are made by SurveyText in volume 03, the first with header lines
    // naming the platform and project; the third is raw block text with no header lines, volume
    // 0401 and an added value later than the others.
    return SurveyText("AB010001", "12045", "HEADER  \nHEADER                   PIPER NAVAJO C-GQXY\n"
                                           "HEADER NORTH OCEAN SURVEY\nPOINT 15 35 022000 1\n",
                      "20000101", "0301") +
           SurveyText("AB010002", "45600", "POINT 15 36 022000 1\n", "20000102", "0302") +
           "SURVEY CD020001\nIDENT Z-1\nADDED 20260201\nAVAIL 33333\nVOLUME 0401\nFILE F\nYEARS 1990 1995\n"
           "POINT -45 -125 022000 1\nEND\n";
}

// Writes entries from index 0 of criteria.IdList; callers reset the criteria first, so no entry
// from an earlier case stays behind.
void UseIdList(CriteriaSet& criteria, std::initializer_list<const char*> entries) {
    int i = 0;
    for (const char* entry : entries) criteria.IdList[i++] = entry;
}

}  // namespace

TEST(ApplyPreFilters, IdentifierListsMoveTheWalkOnlyForKeldNumbers) {
    struct Case { char group; char flag; const char* entry; const char* keld; char verdict; };
    const Case cases[] = {
        {'K', '+', "AB010002", "AB010001", 'n'}, {'K', '+', "AB010002", "AB010002", 'y'},
        {'K', '+', "AB010002", "CD020001", 'X'}, {'K', '+', "CD02    ", "AB010001", 'S'},
        {'K', '+', "AB02    ", "AB010001", 'P'}, {'K', '-', "AB01    ", "AB010002", 'n'},
        {'K', '-', "AB01    ", "CD020001", 'y'},
        {'S', '+', "CD02    ", "AB010001", 'S'}, {'S', '+', "AB      ", "CD020001", 'X'},
        // Survey identifiers are not in walk order: whatever the list says, the walk moves on.
        {'V', '+', "S0002   ", "AB010001", 'n'}, {'V', '+', "S0002   ", "AB010002", 'y'},
        {'V', '+', "A       ", "AB010002", 'n'}, {'V', '-', "S0002   ", "AB010002", 'n'},
        {'V', '*', "S0002   ", "AB010002", 'n'}, {'V', '*', "S0002   ", "AB010001", 'y'},
    };
    // One bench serves every case, which is why the criteria are reset inside the loop.
    SearchBench bench(ThreeSurveys());
    for (const auto& c : cases) {
        CriteriaSet& criteria = bench.criteria;
        criteria = CriteriaSet{};
        // The first five components are selected, as the aro parameter set in the data-kind tests
        // is, so the data-kind step does not decide these cases.
        criteria.Parameters = {1, 1, 1, 1, 1};
        UseIdList(criteria, {c.entry});
        // Only the group under test gets its flag and a count of 1; the others keep their reset
        // values.
        if (c.group == 'K') criteria.KeldIdFlag = GroupFlagOf(c.flag), criteria.KeldIdCount = 1;
        if (c.group == 'S') criteria.SourceFlag = GroupFlagOf(c.flag), criteria.SourceCount = 1;
        if (c.group == 'V') criteria.SurveyIdFlag = GroupFlagOf(c.flag), criteria.SurveyIdCount = 1;
        EXPECT_EQ(bench.prefilter(c.keld), Verdict(c.verdict)) << c.group << c.flag << c.entry << " " << c.keld;
    }
}

TEST(ApplyPreFilters, EachCriterionRejectsOnItsOwn) {
    struct Case { const char* what; void (*set)(SearchBench&); const char* passes; const char* rejected; };
    const Case cases[] = {
        {"project word", [](SearchBench& r) { r.criteria.ProjectWordFlag = GroupFlag::Include, r.criteria.ProjectWords[0] = "Ocean", r.criteria.ProjectWordCount = 1; },
         "AB010001", "AB010002"},
        {"platform word", [](SearchBench& r) { r.criteria.PlatformWordFlag = GroupFlag::Exclude, r.criteria.PlatformWords[0] = "NAVAJO", r.criteria.PlatformWordCount = 1; },
         "CD020001", "AB010001"},
        {"years", [](SearchBench& r) { r.criteria.YearFlag = GroupFlag::Include, r.criteria.YearFrom = 1986, r.criteria.YearTo = 1990; },
         "CD020001", "AB010002"},
        {"data kind", [](SearchBench& r) { r.criteria.DataKind = "ANAL", r.criteria.Parameters = {0, 1}; }, "CD020001", "AB010001"},
        {"dates", [](SearchBench& r) { r.criteria.AddedFrom = 20000102, r.criteria.AddedTo = 20000131; }, "AB010002", "AB010001"},
        {"squares", [](SearchBench& r) { r.criteria.PolygonFlag = GroupFlag::Include, r.criteria.SquareCodes = {5412}; }, "CD020001", "AB010001"},
        {"volume", [](SearchBench& r) { r.VoldirFilter = "03  "; }, "AB010002", "CD020001"},
        {"volume and directory", [](SearchBench& r) { r.VoldirFilter = "0301"; }, "AB010001", "AB010002"},
    };
    // Each case gets a fresh bench, so the criterion one case sets cannot affect the next.
    for (const auto& c : cases) {
        SearchBench bench(ThreeSurveys());
        // Each setter changes one criterion; for years, 1986 to 1990 meets CD02's 1990 to 1995
        // only at 1990 and misses AB01's 1980 to 1985 entirely.
        c.set(bench);
        EXPECT_EQ(bench.prefilter(c.passes), SurveyVerdict::Pass) << c.what;
        EXPECT_EQ(bench.prefilter(c.rejected), SurveyVerdict::Reject) << c.what;
    }
}

TEST(ApplyPreFilters, SquaresOfTheBlockRecord) {
    SearchBench bench(ThreeSurveys());
    bench.criteria.PolygonFlag = GroupFlag::Include;
    // 15 N 35 E lies in square 1103.
    bench.criteria.SquareCodes = {1103};
    EXPECT_EQ(bench.prefilter("AB010001"), SurveyVerdict::Pass);
    // The neighbouring code 1104 rejects, so a square must match exactly.
    bench.criteria.SquareCodes = {1104};
    EXPECT_EQ(bench.prefilter("AB010001"), SurveyVerdict::Reject);
}

TEST(ApplyPreFilters, ExactMatchUnderAnOtherFlagLeavesTheDataKindTestToDecide) {
    // "*KELD" with the survey's own KELD number: the list answers blank, and a TYPE outside the
    // data-kind table leaves it blank, so a union of parameters rejects the survey and an
    // intersection passes it.
    struct Case { char mode; const char* kind; const char* keld; char verdict; };
    const Case cases[] = {
        {'+', "    ", "AB010002", 'n'}, {'-', "    ", "AB010002", 'y'}, {'*', "    ", "AB010002", 'y'},
        {' ', "    ", "AB010002", 'y'}, {'+', "BOTH", "AB010002", 'y'},
        // Blocks the list does not name exactly.
        {'+', "    ", "AB010001", 'y'}, {'+', "    ", "CD020001", 'y'},
    };
    SearchBench bench(ThreeSurveys());
    for (const auto& c : cases) {
        CriteriaSet& criteria = bench.criteria;
        criteria = CriteriaSet{};
        criteria.Parameters = {1, 1, 1, 1, 1};
        UseIdList(criteria, {"AB010002"});
        // GroupFlag::Other with the survey's own number is the case where the list answers blank,
        // leaving ParameterMode and DataKind to decide.
        criteria.KeldIdFlag = GroupFlag::Other;
        criteria.KeldIdCount = 1;
        criteria.ParameterMode = GroupFlagOf(c.mode);
        criteria.DataKind = c.kind;
        EXPECT_EQ(bench.prefilter(c.keld), Verdict(c.verdict)) << c.mode << c.kind << c.keld;
    }
}

// The component codes depend on DataKind, and for a block added after run_date they are replaced,
// so the same block yields different codes once run_date moves.
TEST(RemappedCodes, SurveysAddedAfterTheRunDateHoldDataNotAtKeld) {
    struct Case { const char* kind; const char* keld; ComponentCodes codes; };
    const Case cases[] = {
        {"INCL", "CD020001", {7, 7, 7, 7, 7}}, {"ONLY", "CD020001", {7, 7, 7, 7, 7}},
        {"BOTH", "CD020001", {3, 3, 3, 3, 3}}, {"ONLY", "AB010002", {4, 5, 6, 0, 0}},
        {"ONLY", "AB010001", {1, 2, 0, 4, 5}},
    };
    SearchBench bench(ThreeSurveys());
    for (const auto& c : cases) {
        bench.criteria.DataKind = c.kind;
        EXPECT_EQ(bench.codes(bench.head(c.keld)), c.codes) << c.kind << c.keld;
    }
    bench.criteria.DataKind = "INCL";
    // This run_date equals the added value of AB010001, so AB010002, added one day later, gets the
    // replaced codes while AB010001 keeps its own.
    bench.run_date = 20000101;
    EXPECT_EQ(bench.codes(bench.head("AB010002")), (ComponentCodes{8, 8, 8, 0, 0}));
    EXPECT_EQ(bench.codes(bench.head("AB010001")), (ComponentCodes{1, 2, 0, 4, 5}));
}
