// The polygon list of a POLY group read from criteria text: wrapped polygons, boxes and squares,
// free-format pairs and the report of the polygons as read.
#include "magscan/criteria/criteria_polygons.h"

#include <gtest/gtest.h>

#include <set>

#include "magscan/geometry/ten_degree_squares.h"
#include "tests/magscan/support/parsed_criteria.h"
#include "tests/magscan/support/polygon_values.h"

namespace {

// The squares of one 10-degree band across all 36 columns.
std::set<std::int16_t> WholeBand(int lat) {
    // Longitudes run from -180 up to 170 in steps of 10, giving all 36 columns; callers compare
    // the result as a set, so the order of SquareCodes does not matter there.
    std::set<std::int16_t> codes;
    for (int lon = -180; lon < 180; lon += 10) codes.insert(SquareCode(lat, lon));
    return codes;
}

}  // namespace

// Both edges cross 180, so the polygon is stored with count -4 instead of 4, and -170 is shifted
// by 360 to 190, which keeps the box continuous from 170 to 190.
TEST(ReadCriteriaPolygons, WrappedPolygonIsStoredNegativeAndShifted) {
    // A "99 0" pair closes the polygon being read, and a second one with no polygon open ends the
    // list.
    const ParsedCriteria load({"+POLY", "10 170", "10 -170", "20 -170", "20 170", "99 0", "99 0", " END"});
    ASSERT_FALSE(load.failed());
    const CriteriaSet& c = load.criteria();
    EXPECT_EQ(c.PolygonCount(), 1);
    // Flat lays each polygon out as its signed vertex count followed by latitude and longitude
    // pairs.
    EXPECT_EQ(Flat(c.Polygons), (std::vector<float>{-4, 10, 170, 10, 190, 20, 190, 20, 170}));
    EXPECT_EQ(c.SquareCodes, (std::vector<std::int16_t>{1117, 7117}));
    EXPECT_TRUE(c.AreaBox.Wrapped);
    EXPECT_EQ(c.AreaBox.West, 170.0f);
    EXPECT_EQ(c.AreaBox.East, 190.0f);
    // The report shows the longitudes as read.
    EXPECT_EQ(load.report(), (std::vector<std::string>{"", "  POLYGON AREA(S):", "", "   10.000 170.000",
                                                           "   10.000-170.000", "   20.000-170.000",
                                                           "   20.000 170.000", "", "", "  " + std::string(41, '*'),
                                                           ""}));
}

// The points reach 10 and 170 on both sides of 0 and 180, so no single shift makes them
// continuous; the count stays positive and the box falls back to the whole circle.
TEST(ReadCriteriaPolygons, PolygonAcrossBothMeridiansStaysUnwrapped) {
    const ParsedCriteria load({"+POLY", "10 -10", "10 10", "10 170", "20 -170", "99 0", "99 0", " END"});
    ASSERT_FALSE(load.failed());
    const CriteriaSet& c = load.criteria();
    EXPECT_EQ(Flat(c.Polygons).front(), 4.0f);
    EXPECT_EQ(c.AreaBox.West, -180.0f);
    EXPECT_EQ(c.AreaBox.East, 180.0f);
    EXPECT_FALSE(c.AreaBox.Wrapped);
    // With the whole circle as the box, every square of the band at latitude 10 is expected,
    // compared as a set.
    EXPECT_EQ(std::set<std::int16_t>(c.SquareCodes.begin(), c.SquareCodes.end()), WholeBand(10));
}

// A wrapped polygon read after an unwrapped one must still get its own negative count and shifted
// longitudes.
TEST(ReadCriteriaPolygons, PolygonAcross180AfterOneAcross0KeepsItsNegativeCountAndSquares) {
    const ParsedCriteria load({"+POLY", "10 -10", "10 10", "20 10", "20 -10", "99 0", "30 170", "30 -170", "40 -170", "40 170",
               "99 0", "99 0", " END"});
    ASSERT_FALSE(load.failed());
    const CriteriaSet& c = load.criteria();
    EXPECT_EQ(c.PolygonCount(), 2);
    EXPECT_EQ(Flat(c.Polygons), (std::vector<float>{4, 10, -10, 10, 10, 20, 10, 20, -10, -4, 30, 170, 30, 190, 40,
                                                   190, 40, 170}));
    // Square codes are kept in reading order: the first polygon's two codes come before the second
    // polygon's two.
    EXPECT_EQ(c.SquareCodes, (std::vector<std::int16_t>{7100, 1100, 1317, 7317}));
    // The box of all polygons spans every longitude.
    EXPECT_EQ(c.AreaBox.West, -180.0f);
    EXPECT_EQ(c.AreaBox.East, 180.0f);
    EXPECT_EQ(c.AreaBox.MinLat, 10.0f);
    EXPECT_EQ(c.AreaBox.MaxLat, 40.0f);
}

// Pairs are read free-format: blanks, commas and tabs separate values, a pair may span lines,
// anything after the pair on a line is dropped, blank lines are skipped and exponent notation is
// accepted.
TEST(ReadCriteriaPolygons, FreeFormatPairs) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<float> points;
    };
    const Case cases[] = {
        {"blanks, commas and tabs", {"10,-10", "  10 , 10", "20\t10", "20 -10", "99 0", "99 0"},
         {4, 10, -10, 10, 10, 20, 10, 20, -10}},
        {"one number continues on the next line", {"10", "-10", "10,", "10", "99", "0", "99 0"}, {2, 10, -10, 10, 10}},
        {"rest of line ignored", {"10 -10 5 6", "20 10 words here", "99 0 end", "99 0"}, {2, 10, -10, 20, 10}},
        {"blank lines skipped", {"", "10 -10", "", "99 0", "", "99 0"}, {1, 10, -10}},
        {"exponents and signs", {"+1.5e1 -2.5E1", "99 0", "99 0"}, {1, 15, -25}},
        {"end pair longitude is not checked", {"10 10", "99 999", "99 0"}, {1, 10, 10}},
    };
    // Each case is wrapped in the same "+POLY" header and " END" line, so only the pair lines
    // differ.
    for (const auto& c : cases) {
        std::vector<std::string> file = {"+POLY"};
        file.insert(file.end(), c.lines.begin(), c.lines.end());
        file.push_back(" END");
        const ParsedCriteria load(file);
        // The case name is streamed into the failure message so a failing row can be told apart.
        ASSERT_FALSE(load.failed()) << c.name;
        EXPECT_EQ(Flat(load.criteria().Polygons), c.points) << c.name;
    }
}

// A lone "99 0" ends the group before any polygon is read, which leaves no polygon, no squares and
// an empty box.
TEST(ReadCriteriaPolygons, EmptyPolyGroupHasNoPolygonAndNoSquares) {
    const ParsedCriteria load({"-POLY", "99 0", " END"});
    ASSERT_FALSE(load.failed());
    const CriteriaSet& c = load.criteria();
    // The '-' flag in front of POLY gives the Exclude flag.
    EXPECT_EQ(c.PolygonFlag, GroupFlag::Exclude);
    EXPECT_EQ(c.PolygonCount(), 0);
    EXPECT_TRUE(c.Polygons.empty());
    EXPECT_TRUE(c.SquareCodes.empty());
    EXPECT_TRUE(c.AreaBox.empty());
    // An empty list still prints the heading and the star line, with no vertex lines between them.
    EXPECT_EQ(load.report(),
              (std::vector<std::string>{"", "  POLYGON AREA(S):", "", "", "  " + std::string(41, '*'), ""}));
}
