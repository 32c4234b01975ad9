// The inventory builder's text input, its derived values and the layout it plans.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/lib/inventory_text.h"
#include "tools/lib/inventory_writer.h"
#include "tools/lib/track_geometry.h"
#include "tools/lib/track_stretches.h"

namespace {

using builder::Family;

const std::string kSurveyFields = "IDENT ID1\nADDED 20000101\nAVAIL 11111\nVOLUME 0101\nFILE DATA1\nYEARS 1990 1991\n";

// Parses text as input.txt for the given family, Aro by default.
builder::InventoryInput Read(const std::string& text, Family family = Family::Aro) {
    std::istringstream in(text);
    return builder::ReadInventoryText(in, "input.txt", family);
}

// Points in `count` different 10-degree squares.
std::string PointsInSquares(int count) {
    // Point i lies at latitude -85 + 10*(i/36) and longitude -175 + 10*(i%36), which puts each i
    // in a square of its own, 36 to a band of latitude.
    std::string points;
    for (int i = 0; i < count; ++i)
        points += "POINT " + std::to_string(-85 + 10 * (i / 36)) + " " + std::to_string(-175 + 10 * (i % 36)) +
                  " 022000 1\n";
    return points;
}

TEST(InventoryBuilderInput, MalformedInputIsRejectedNamingFileAndLine) {
    struct Case {
        std::string text;
        Family family;
        std::string message;
    };
    const std::string head = "SURVEY AB120001\n" + kSurveyFields;  // lines 1 to 7
    std::string headers25;
    for (int i = 0; i < 25; ++i) headers25 += "HEADER\n";
    const Case cases[] = {
        {"# comment\nFROB 1\n", Family::Aro, "input.txt:2: unknown keyword 'FROB'"},
        {"POINT 1 2 022000 1\n", Family::Aro, "input.txt:1: POINT outside a survey (a survey begins with SURVEY)"},
        {head, Family::Aro, "input.txt:7: the input ends inside survey AB120001 (END missing)"},
        {head + "SURVEY AB120002\n", Family::Aro, "input.txt:8: SURVEY inside survey AB120001 (END missing)"},
        {"SURVEY\n", Family::Aro, "input.txt:1: SURVEY needs the KELD number"},
        {"SURVEY AB1200012\n", Family::Aro, "input.txt:1: KELD number 'AB1200012' is longer than 8 characters"},
        {"SURVEY AB120001\nIDENT ID1\nEND\n", Family::Aro, "input.txt:3: survey AB120001 lacks its ADDED line"},
        {head + "IDENT ID2\n", Family::Aro, "input.txt:8: IDENT given twice for survey AB120001"},
        {"SURVEY A\nADDED 2000O101\n", Family::Aro, "input.txt:2: ADDED: '2000O101' is not a whole number"},
        {"SURVEY A\nADDED 123456789\n", Family::Aro, "input.txt:2: ADDED: 123456789 is outside 0 to 99999999"},
        {"SURVEY A\nAVAIL 12x45\n", Family::Aro, "input.txt:2: availability code 3 is 'x', not a digit"},
        {"SURVEY A\nYEARS 1990\n", Family::Aro, "input.txt:2: YEARS needs the first and the last year"},
        {head + "POINT 91 0 022000 1\n", Family::Aro, "input.txt:8: latitude: 91 is outside -90.000000 to 90.000000"},
        {head + "POINT 10 east 022000 1\n", Family::Aro, "input.txt:8: longitude: 'east' is not a number"},
        {head + "POINT 10 10 22000 1\n", Family::Aro, "input.txt:8: point code '22000' is not six digits"},
        {head + "POINT 10 10 999999 1\n", Family::Aro, "input.txt:8: point code 999999 is reserved for the end of the track"},
        {head + "POINT 10 10 022000\n", Family::Aro,
         "input.txt:8: POINT needs latitude, longitude, point code, record number and an optional stretch length"},
        {head + "POINT 10 10 022000 1 3276.8\n", Family::Aro,
         "input.txt:8: stretch length of 3276 nautical miles does not fit the record (at most 3276.7)"},
        {head + "POINT 0 0 022000 1\nPOINT 0 60 022000 2\n", Family::Aro,
         "input.txt:9: stretch length of 3606 nautical miles does not fit the record (at most 3276.7)"},
        {head + "PAIRS 1 2 3 4 5 6 7 8 9 10\n", Family::Aro, "input.txt:8: PAIRS belongs to \"trk\" inventories only"},
        {head + "PAIRS 1 2 3\n", Family::Trk, "input.txt:8: PAIRS needs ten numbers: records and miles of slots 2 to 6"},
        {head + "FLAGS 0101\n", Family::Trk, "input.txt:8: FLAGS needs 20 characters, each 0 or 1"},
        {head + headers25, Family::Aro, "input.txt:32: more than 24 HEADER lines"},
        {head + "HEADER " + std::string(81, 'x') + "\n", Family::Aro,
         "input.txt:8: header line '" + std::string(81, 'x') + "' is longer than 80 characters"},
        {head + PointsInSquares(71) + "END\n", Family::Aro,
         "input.txt:79: survey AB120001 covers 71 10-degree squares; its block holds 70"},
        {head + PointsInSquares(31) + "END\n", Family::Trk,
         "input.txt:39: survey AB120001 covers 31 10-degree squares; its block holds 30"},
        {"PROJECT AB12 One\nPROJECT AB12 Two\n", Family::Aro, "input.txt:2: project code AB12 listed twice"},
        {"PROJECT AB123 Name\n", Family::Aro, "input.txt:1: project code 'AB123' is longer than 4 characters"},
        {"PROJECT AB12 A name that is too long\n", Family::Aro,
         "input.txt:1: project name 'A name that is too long' is longer than 15 characters"},
    };
    for (const auto& c : cases) {
        try {
            Read(c.text, c.family);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const builder::InputError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(InventoryBuilderInput, ReadsFieldsAndFillsWhatTheTextLeavesOut) {
    // A ZZZZ project sets unlisted_name rather than being listed. HEADER text keeps its indent
    // after the one separating space. Stretches are in tenths of a mile: 0 for the first point,
    // 597 for one degree, and 13 for the given 1.26. track_miles is (597 + 13) / 10 = 61.
    const auto input = Read(
        "PROJECT AB12 North Sea Aero\r\n"
        "PROJECT ZZZZ Other projects\r\n"
        "\r\n"
        "SURVEY AB120001\r\n" + kSurveyFields +
        "HEADER    indented header\r\n"
        "POINT 0 0 022000 3\r\n"
        "POINT 1 0 022000 7\r\n"
        "POINT 1 0 022000 5 1.26\r\n"
        "END\r\n");
    ASSERT_EQ(input.projects.size(), 1u);
    EXPECT_EQ(input.projects[0].code, "AB12");
    EXPECT_EQ(input.projects[0].name, "North Sea Aero");
    EXPECT_EQ(input.unlisted_name, "Other projects");
    ASSERT_EQ(input.surveys.size(), 1u);
    const auto& s = input.surveys[0];
    EXPECT_EQ(s.keld, "AB120001");
    EXPECT_EQ(s.survey_id, "ID1");
    EXPECT_EQ(s.date_added, 20000101);
    EXPECT_EQ(s.availability, "11111");
    EXPECT_EQ(s.volume, "0101");
    EXPECT_EQ(s.data_file, "DATA1");
    EXPECT_EQ(s.first_year, 1990);
    EXPECT_EQ(s.last_year, 1991);
    ASSERT_EQ(s.header_lines.size(), 1u);
    EXPECT_EQ(s.header_lines[0], "   indented header");
    ASSERT_EQ(s.points.size(), 3u);
    EXPECT_EQ(s.points[0].stretch, 0);
    EXPECT_EQ(s.points[1].stretch, 597);  // one degree of the meridian at the equator: 59.705 miles
    EXPECT_EQ(s.points[2].stretch, 13);
    EXPECT_EQ(s.digital_records, 7);  // the highest record number
    EXPECT_EQ(s.track_miles, 61);     // 61.0 miles
}

// Distances on the WGS84 ellipsoid, the expected ones from Vincenty's inverse formula (computed
// apart, in Python), which agrees with the library's to well under a millimetre at these lengths.
TEST(InventoryBuilderGeometry, GeodesicMiles) {
    // The arguments are the first point's latitude and longitude, then the second's, in
    // ten-thousandths of a degree, so 10000 is one degree.
    EXPECT_NEAR(builder::GeodesicMiles(0, 0, 10000, 0), 59.705393, 1e-6);  // a degree of the meridian
    EXPECT_NEAR(builder::GeodesicMiles(0, 0, 0, 900000), 5409.694477, 1e-6);  // along the equator
    // 179.5 east to 179.5 west is one degree apart across the meridian, not 359.
    EXPECT_NEAR(builder::GeodesicMiles(0, 1795000, 0, -1795000), 60.107716, 1e-6);  // across the 180th meridian
    EXPECT_NEAR(builder::GeodesicMiles(600000, 0, 600000, 10000), 30.129304, 1e-6);
    EXPECT_NEAR(builder::GeodesicMiles(555000, -580000, 562500, -475000), 357.375695, 1e-6);
}

// Turns degrees into the integer ten-thousandths that PointInput holds; static_cast truncates
// toward zero.
builder::PointInput At(double lat, double lon) {
    builder::PointInput point;
    point.lat = static_cast<std::int32_t>(lat * 10000);
    point.lon = static_cast<std::int32_t>(lon * 10000);
    return point;
}

TEST(InventoryBuilderGeometry, SquaresOfTheTrackPoints) {
    struct Case {
        double lat, lon;
        std::int16_t code;
    };
    // Latitude 30 shares its square with 35, while 29.9999 falls in the one below. Longitude -10
    // shares its square with -5, and -10.0001 does not. 359.9 falls in the square of -5, and a
    // point just south of the equator gets a different code from one just north.
    const Case cases[] = {
        {35, 125, 1312},  {30, 120, 1312},   {29.9999, 120, 1212}, {-5, 5, 3000},   {-10, 5, 3000},
        {-15, -15, 5101}, {5, -5, 7000},     {5, -10, 7000},       {5, -10.0001, 7001}, {90, 0, 1800},
        {-90, 0, 3800},   {0, 180, 7017},    {0, 200, 7015},       {0, 359.9, 7000}, {-0.0001, -0.0001, 5000},
    };
    for (const auto& c : cases) {
        const auto codes = builder::TrackSquares({At(c.lat, c.lon)});
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0], c.code) << c.lat << " " << c.lon;
    }
    // 5,5 and 6,6 lie in one square, which is listed once.
    const auto codes = builder::TrackSquares({At(5, 5), At(35, 125), At(6, 6), At(-5, 5)});
    EXPECT_EQ(codes, (std::vector<std::int16_t>{1000, 1312, 3000}));
}

TEST(InventoryBuilderGeometry, CornersRoundOutwardToWholeDegrees) {
    // Latitudes -3.25 and 10.5 round out to -4 and 11. Longitude 200 counts as -160, the westmost,
    // and 30 is the eastmost. A track with no points gives all four corners zero.
    const auto corners = builder::TrackCorners({At(10.5, -20.5), At(-3.25, 30.0), At(2, 200)});
    EXPECT_EQ(corners.lat1, -4);
    EXPECT_EQ(corners.lat2, 11);
    EXPECT_EQ(corners.lon1, -160);  // 200 is 160 west
    EXPECT_EQ(corners.lon2, 30);
    const auto none = builder::TrackCorners({});
    EXPECT_EQ(none.lat1 | none.lat2 | none.lon1 | none.lon2, 0);
}

TEST(InventoryBuilderLayout, ChainLinksAndHeader) {
    // Input order B, A2, C, A1 with 0, 1, 2, 3 points: blocks of 92 to 95 records.
    const std::vector<std::string> kelds = {"BBBB0001", "AAAA0002", "CCCC0001", "AAAA0001"};
    const std::vector<std::size_t> points = {0, 1, 2, 3};
    builder::BuildOptions options;
    options.order = builder::FileOrder::Input;
    options.date_sorted = 20250607;
    // The blocks sit in input order: at 2, at 94 = 2 + 92, at 187 = 94 + 93, and at 281 = 187 +
    // 94, with the end of the file at 281 + 95 = 376. chain lists input indexes in KELD order, and
    // loc1st is the location of its first block, block 3 at 281.
    const auto plan = builder::PlanInventory(kelds, points, options);
    EXPECT_EQ(plan.chain, (std::vector<std::size_t>{3, 1, 0, 2}));
    EXPECT_EQ(plan.blocks[0].location, 2);
    EXPECT_EQ(plan.blocks[1].location, 94);
    EXPECT_EQ(plan.blocks[2].location, 187);
    EXPECT_EQ(plan.blocks[3].location, 281);
    EXPECT_EQ(plan.header.loceof, 376);
    EXPECT_EQ(plan.header.loc1st, 281);
    EXPECT_EQ(plan.header.version, 40);
    EXPECT_EQ(plan.header.DateSorted, 20250607);
    // next: A1 -> A2 -> B -> C -> loceof; SkipLink: A1, A2 -> B; B -> C; C -> loceof.
    EXPECT_EQ(plan.blocks[3].next, 94);
    EXPECT_EQ(plan.blocks[1].next, 2);
    EXPECT_EQ(plan.blocks[0].next, 187);
    EXPECT_EQ(plan.blocks[2].next, 376);
    EXPECT_EQ(plan.blocks[3].skip, 2);
    EXPECT_EQ(plan.blocks[1].skip, 2);
    EXPECT_EQ(plan.blocks[0].skip, 187);
    EXPECT_EQ(plan.blocks[2].skip, 376);

    // Turning sorted off sets loc1st to 0. With no surveys, both loc1st and loceof fall at 2,
    // where a first block would begin.
    options.sorted = false;
    EXPECT_EQ(builder::PlanInventory(kelds, points, options).header.loc1st, 0);
    const auto empty = builder::PlanInventory({}, {}, builder::BuildOptions{});
    EXPECT_EQ(empty.header.loc1st, 2);
    EXPECT_EQ(empty.header.loceof, 2);
}

TEST(InventoryBuilderLayout, KeldOrderIsByteOrderAndShuffleRepeatsBySeed) {
    const std::vector<std::string> kelds = {"ab", "AB", "A", "\xe9X", "A1", "A "};
    const std::vector<std::size_t> points(kelds.size(), 0);
    builder::BuildOptions options;
    // Blank-padded to 8 characters: "A" equals "A ", both before "A1"; byte order puts upper case
    // before lower case and characters above 127 last.
    EXPECT_EQ(builder::PlanInventory(kelds, points, options).chain, (std::vector<std::size_t>{2, 5, 4, 1, 0, 3}));
    options.order = builder::FileOrder::Shuffled;
    options.seed = 42;
    // Under Shuffled, the file order depends only on the seed: seed 42 repeats its order, and seed
    // 43 gives a different one.
    const auto first = builder::PlanInventory(kelds, points, options).file_order;
    EXPECT_EQ(builder::PlanInventory(kelds, points, options).file_order, first);
    options.seed = 43;
    EXPECT_NE(builder::PlanInventory(kelds, points, options).file_order, first);
}

TEST(InventoryBuilderLayout, CodesFile) {
    const auto input = Read("PROJECT AB12 North Sea Aero\nPROJECT C Labrador\n");
    std::ostringstream out;
    builder::WriteCodes(input, out);
    // Each line is the code padded to 4 characters and the name padded to 15. A ZZZZ line with an
    // empty name is added even though the text lists no ZZZZ project.
    EXPECT_EQ(out.str(),
              "AB12 North Sea Aero \n"
              "C    Labrador       \n"
              "ZZZZ                \n");
}

TEST(InventoryBuilderLayout, DataBaseCodeChoosesTheFamily) {
    // aro and trk codes name their family, whether or not digits follow. hyd001 and the
    // seven-character aro0001 are refused.
    EXPECT_EQ(builder::FamilyOf("aro001"), Family::Aro);
    EXPECT_EQ(builder::FamilyOf("trk"), Family::Trk);
    EXPECT_THROW(builder::FamilyOf("hyd001"), builder::InputError);
    EXPECT_THROW(builder::FamilyOf("aro0001"), builder::InputError);
}

}  // namespace
