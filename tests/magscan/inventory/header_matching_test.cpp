// The header matching on builder-made survey blocks.
#include "magscan/inventory/header_matching.h"

#include <gtest/gtest.h>

#include "magscan/format/fixed_format.h"
#include "magscan/format/search_error.h"
#include "tests/magscan/support/search_bench.h"
#include "tests/magscan/support/verdict_letters.h"

namespace {

using Miles = std::array<float, 6>;

// Twelve points eastward along 15 N from 27 E, one degree apart, `stretch` miles each; points
// 5 to 8 (31 to 34 E) lie inside the box 10-20 N, 30-34.5 E.
std::string EastwardPoints(const char* code = "022222", const char* stretch = "1.5") {
    // Each line reads "POINT lat lon code record stretch": point i lies at 15 N, 27+i E, with
    // record 101+i, so the twelve points carry records 101 to 112 and every point has the same
    // code and stretch.
    std::string points;
    for (int i = 0; i < 12; ++i)
        points += "POINT 15 " + std::to_string(27 + i) + " " + code + " " + std::to_string(101 + i) + " " + stretch + "\n";
    return points;
}

// Corners given as (latitude, longitude) pairs, going round the box once; 34.5 E puts point 8 (34
// E) inside and point 9 (35 E) outside.
const std::vector<std::pair<float, float>> kBox = {{10, 30}, {10, 34.5f}, {20, 34.5f}, {20, 30}};

}  // namespace

// With no polygon, the given MILES of 812 stand in every slot that counts. A slot whose rule digit
// is 0 holds 0, and the sixth slot stays 0 in these cases even where its rule digit is 1.
TEST(MatchSurvey, WithoutPolygonsTheBlockMileagesFollowTheRules) {
    struct Case { const char* kind; Miles miles; const char* rules; };
    const Case cases[] = {
        {"    ", {812, 812, 812, 0, 812, 0}, "122021"},
        {"ANAL", {812, 812, 812, 0, 0, 0}, "122001"},
        {"DIGI", {812, 0, 0, 0, 812, 0}, "100020"},
    };
    for (const auto& c : cases) {
        // The block gives RECORDS and MILES itself; 44051 are the five component codes, whose
        // rules for each data kind appear in the last column of the result line.
        SearchBench bench(SurveyText("AB010001", "44051", "RECORDS 4210\nMILES 812\n", "20000101", ""));
        bench.criteria.DataKind = c.kind;
        SurveyMileages values;
        ASSERT_EQ(bench.match("AB010001", values), SurveyVerdict::Pass) << c.kind;
        EXPECT_EQ(values.miles, c.miles) << c.kind;
        // Without a polygon, the given record count is taken whole for every data kind.
        EXPECT_EQ(values.digital_records, 4210);
        const auto lines = bench.results();
        ASSERT_EQ(lines.size(), 1u);
        const std::string location = fixed::I(bench.location("AB010001"), 7);
        // Columns: KELD, S0001, the 7-wide location, then the record count, first record and last
        // record (1 and 4210 here), each 7 wide. The twenty flag columns are blank for an aro
        // block, and the line ends with the six rule digits.
        EXPECT_EQ(lines[0], "AB010001 S0001   " + location + "   4210      1   4210 9999" + std::string(22, ' ') +
                                "F0001   " + c.rules);
    }
}

// The two ADDED dates lie one day apart, on either side of the bench's run date, so only the first
// survey counts as added after it.
TEST(MatchSurvey, NotHeldAtKeldOnlyWhenAddedAfterTheRunDate) {
    // Added after the run date: codes 1 and 4 become 7 and 8; "ONLY" keeps the component's own
    // (0 for "aro") and the navigation mileage; the same codes of an older survey count nothing.
    struct Case { const char* added; Miles miles; };
    const Case cases[] = {{"20260116", {812, 0, 812, 0, 0, 0}}, {"20260115", {812, 0, 0, 0, 0, 0}}};
    for (const auto& c : cases) {
        SearchBench bench(SurveyText("AB010001", "14000", "RECORDS 100\nMILES 812\n", c.added));
        bench.criteria.DataKind = "ONLY";
        SurveyMileages values;
        ASSERT_EQ(bench.match("AB010001", values), SurveyVerdict::Pass);
        EXPECT_EQ(values.miles, c.miles) << c.added;
    }
}

TEST(MatchSurvey, PolygonMileagesRangeAndVerdict) {
    struct Case {
        std::string points;
        std::array<std::int16_t, 12> parameters;
        char verdict;
        Miles miles;
        std::int32_t first, last, records;
    };
    // Only the first five parameters are selected; xyz_only selects only the second.
    const std::array<std::int16_t, 12> all{1, 1, 1, 1, 1};
    const std::array<std::int16_t, 12> xyz_only{0, 1};
    std::string starts_inside;
    // Three points at 33, 34 and 35 E with records 7 to 9 and stretches of 2 miles: the two inside
    // give the 4 miles, and 5 records a mile give 20 records.
    for (int i = 0; i < 3; ++i) starts_inside += "POINT 15 " + std::to_string(33 + i) + " 022222 " + std::to_string(7 + i) + " 2\n";
    std::string point_nine_inside;
    // Points at 31, 32 and 33 E fall in the box, three stretches of 0.3 miles, which is 0.9 miles;
    // 29 and 36 E lie outside.
    for (int lon : {29, 31, 32, 33, 36}) point_nine_inside += "POINT 15 " + std::to_string(lon) + " 022222 1 0.3\n";
    const Case cases[] = {
        // Enters at point 5, leaves at point 9: records of points 4 and 9; (1000 / 200) x 6 + 0.1.
        {EastwardPoints(), all, 'y', {6, 6, 6, 6, 6, 6}, 104, 109, 30},
        // Starts inside: the first point's record opens the range.
        {starts_inside, all, 'y', {4, 4, 4, 4, 4, 4}, 7, 9, 20},
        // 0.9 miles inside are too few, whatever the components.
        {point_nine_inside, all, 'n', {}, 0, 0, 0},
        // Only x,y,z wanted, and its digit (the third) never says observed.
        {EastwardPoints("021222"), xyz_only, 'n', {}, 0, 0, 0},
        {EastwardPoints("022222"), xyz_only, 'y', {6, 6, 6, 6, 6, 6}, 104, 109, 30},
    };
    for (const auto& c : cases) {
        // 1000 records over 200 miles is 5 records a mile, so the 6 miles inside give 30 records
        // after the 0.1 is added and the sum is cut to an integer.
        SearchBench bench(SurveyText("AB010001", "22222", "RECORDS 1000\nMILES 200\n" + c.points));
        bench.add_polygon(kBox);
        bench.criteria.Parameters = c.parameters;
        SurveyMileages values;
        ASSERT_EQ(bench.match("AB010001", values), Verdict(c.verdict)) << c.points;
        const auto lines = bench.results();
        // A rejected survey writes no result line, so neither mileages nor the range are checked.
        if (c.verdict == 'n') {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        EXPECT_EQ(values.miles, c.miles);
        EXPECT_EQ(values.digital_records, c.records);
        ASSERT_EQ(lines.size(), 1u);
        // Columns 31 to 44 hold the first and last record of the range, each as a 7-wide integer.
        EXPECT_EQ(lines[0].substr(31, 14), fixed::I(c.first, 7) + fixed::I(c.last, 7));
    }
}

TEST(MatchSurvey, ComponentsCountOnlyTheirObservedStretches) {
    // Codes 1, 2, 3 keep the component's own stretches, 4 to 6 take the navigation.
    SearchBench bench(SurveyText("AB010001", "12345", "RECORDS 1000\nMILES 200\n" + EastwardPoints("023010")));
    bench.add_polygon(kBox);
    SurveyMileages values;
    ASSERT_EQ(bench.match("AB010001", values), SurveyVerdict::Pass);
    EXPECT_EQ(values.miles, (Miles{6, 6, 6, 0, 6, 6}));
}

// With MILES 0 there is no records-per-mile rate. Without a polygon the given 500 records are
// kept. With one, the 6 miles inside still count, but the estimate of records is 0 rather than a
// division by zero.
TEST(MatchSurvey, TrackOfNoMilesHasNoRecordRate) {
    const std::string survey = SurveyText("AB010001", "22222", "RECORDS 500\nMILES 0\n" + EastwardPoints());
    SearchBench without(survey);
    SurveyMileages values;
    ASSERT_EQ(without.match("AB010001", values), SurveyVerdict::Pass);
    EXPECT_EQ(values.digital_records, 500);
    SearchBench with(survey);
    with.add_polygon(kBox);
    ASSERT_EQ(with.match("AB010001", values), SurveyVerdict::Pass);
    EXPECT_EQ(values.miles[0], 6.0f);
    EXPECT_EQ(values.digital_records, 0);
}

TEST(MatchSurvey, EstimateIsComputedInSinglePrecision) {
    // 4210 / 50 x 9.5 + 0.1 is 800.0 in exact arithmetic but 799.99994 in floats.
    SearchBench bench(SurveyText("AB010001", "22222", "RECORDS 4210\nMILES 50\nPOINT 15 31 022222 1 9.5\n"
                                                     "POINT 15 40 022222 2 0\n"));
    bench.add_polygon(kBox);
    SurveyMileages values;
    ASSERT_EQ(bench.match("AB010001", values), SurveyVerdict::Pass);
    EXPECT_EQ(values.digital_records, 799);
}

TEST(MatchSurvey, TrkSlotsFromTheBlockPairs) {
    // PAIRS gives a records and miles pair for each of slots 2 to 6: (10, 11), (20, 22) and so on.
    // FLAGS holds the twenty trk flags.
    SearchBench bench(SurveyText("AB010001", "12345",
                                 "RECORDS 900\nMILES 300\nPAIRS 10 11 20 22 30 33 40 44 50 55\n"
                                 "FLAGS 01010101010101010101\n"),
                      "trk001");
    SurveyMileages values;
    ASSERT_EQ(bench.match("AB010001", values), SurveyVerdict::Pass);
    // Slots 2 to 4, with rule 1, take the miles of their pairs. Slot 5, with rule 2, takes the
    // navigation's 300, and slot 6, with rule 0, counts nothing.
    EXPECT_EQ(values.miles, (Miles{300, 11, 22, 33, 300, 0}));
    const auto lines = bench.results();
    ASSERT_EQ(lines.size(), 1u);
    // From column 45 on: four characters, the twenty flags, F0001 and the rule digits 111120.
    EXPECT_EQ(lines[0].substr(45), " 0101 01010101010101010101 F0001   111120");
}

TEST(MatchSurvey, BoxOfTheSelectedSurveys) {
    const std::string survey = SurveyText("AB010001", "22222", EastwardPoints());
    SearchBench without(survey);
    // Read before the match, so that the expected box comes straight from the stored corners.
    const BlockBody body = without.inventory.read_block_body(without.location("AB010001"), Family::Aro);
    SurveyMileages values;
    ASSERT_EQ(without.match("AB010001", values), SurveyVerdict::Pass);
    // `area` refers into the first bench's criteria, which stays alive for the rest of the test.
    const BoundingBox& area = without.criteria.AreaBox;
    EXPECT_EQ(area.MinLat, std::min(body.corner1_lat, body.corner2_lat));
    EXPECT_EQ(area.MaxLat, std::max(body.corner1_lat, body.corner2_lat));
    EXPECT_EQ(area.West, std::min(body.corner1_lon, body.corner2_lon));
    EXPECT_EQ(area.East, std::max(body.corner1_lon, body.corner2_lon));
    EXPECT_TRUE(without.criteria.SelectedBox.empty());

    // With a polygon the area box stays empty and the selected box is set instead, with the same
    // west edge as the block's corners give.
    SearchBench with(survey);
    with.add_polygon(kBox);
    ASSERT_EQ(with.match("AB010001", values), SurveyVerdict::Pass);
    EXPECT_TRUE(with.criteria.AreaBox.empty());
    EXPECT_EQ(with.criteria.SelectedBox.West, area.West);
}

TEST(MatchSurvey, AreasRunWritesTheLocationOnly) {
    SearchBench bench(SurveyText("AB010001", "22222", EastwardPoints()));
    bench.add_polygon(kBox);
    // An areas run writes only the 7-wide location of each passing block, and leaves the selected
    // box empty.
    bench.AreasRun = true;
    SurveyMileages values;
    ASSERT_EQ(bench.match("AB010001", values), SurveyVerdict::Pass);
    EXPECT_EQ(bench.results(), std::vector<std::string>{fixed::I(bench.location("AB010001"), 7)});
    EXPECT_TRUE(bench.criteria.SelectedBox.empty());
}

TEST(MatchSurvey, TrackRunningOffTheFileIsAnInventoryError) {
    // The end point of the only block is the file's last record: without it the track runs on.
    SearchBench bench(SurveyText("AB010001", "22222", EastwardPoints()));
    bench.add_polygon(kBox);
    // Cuts the last record off the inventory; the error names location 2, where the only block
    // lies.
    bench.cut_inventory(1);
    SurveyMileages values;
    try {
        bench.match("AB010001", values);
        ADD_FAILURE() << "no error";
    } catch (const SearchError& error) {
        EXPECT_EQ(error.caption, "INVENTORY ERROR!");
        EXPECT_TRUE(error.message.starts_with("ERROR, read beyond the end of the inventory at location 2")) << error.message;
    }
}
