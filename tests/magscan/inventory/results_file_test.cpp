// The results file both ways: the lines a search writes, and reading them back from text as a
// subset search and tools do.
#include "magscan/inventory/results_file.h"

#include <gtest/gtest.h>

#include "magscan/format/fixed_format.h"
#include "magscan/format/search_error.h"
#include "magscan/inventory/location_list.h"
#include "tests/magscan/support/parsed_criteria.h"
#include "tests/magscan/support/polygon_values.h"
#include "tests/magscan/support/results_lines.h"

namespace {

// Builds an in-memory input named like an earlier search's results file, so the tests can match
// error messages that quote the file name, such as "PREV01.mgn".
TextInput Text(const std::vector<std::string>& lines, const std::string& name = "PREV01.mgn") {
    TextInput input;
    input.open_text(name, FileText(lines));
    return input;
}

// Returns "<end>" when no line is left, so comparing against kFirstSurveyLine also fails visibly
// when skipping used up the whole file.
std::string NextLine(TextInput& input) {
    std::string line;
    return input.next_line(line) ? line : "<end>";
}

// The arguments go north, south, west, east, the same order the trailer writes them, as in "
// 45.500 40.000 -70.250 -60.000".
BoundingBox Box(float max_lat, float min_lat, float west, float east) {
    BoundingBox box;
    box.MaxLat = max_lat, box.MinLat = min_lat, box.West = west, box.East = east;
    return box;
}

// A results file with one polygon of `records` vertex records, the last of them numbered `last`;
// the count of each is `count`.
std::vector<std::string> Polygon(int records, int count, int last) {
    std::vector<std::string> lines = {ResultsHeaderLine(1)};
    for (int i = 1; i < records; ++i) lines.push_back(PolygonRecord(1, count, 1));
    lines.push_back(PolygonRecord(1, count, last));
    return lines;
}

}  // namespace

// The two families differ only in the field after "9999": Aro leaves its 20 columns blank and Trk
// writes the 20-character string. Both lines are 86 characters, ending with the six one-digit
// parameters "120123".
TEST(SurveyRecordLine, ColumnsOfTheTwoFamilies) {
    SurveyRecordFields fields{"AB120001", "SURV01", 1234, 4210, 1, 4210, "9999", "01101000001111100000",
                              "F0001.DT", {1, 2, 0, 1, 2, 3}};
    const std::string aro = SurveyRecordLine(Family::Aro, fields);
    ASSERT_EQ(aro.size(), 86u);
    EXPECT_EQ(aro, "AB120001 SURV01     1234   4210      1   4210 9999                      F0001.DT120123");
    const std::string trk = SurveyRecordLine(Family::Trk, fields);
    EXPECT_EQ(trk, "AB120001 SURV01     1234   4210      1   4210 9999 01101000001111100000 F0001.DT120123");
    // 10000000 needs eight digits, one more than the seven-column location field at index 17, so
    // the field is written as seven asterisks rather than cut short.
    fields.location = 10000000;
    EXPECT_EQ(SurveyRecordLine(Family::Aro, fields).substr(17, 7), "*******");
    EXPECT_EQ(LocationRecordLine(4711), "   4711");
}

// The title takes 24 columns and the key 8, which puts the polygon count in columns 34-36, the
// columns the unreadable-count error names. The twelve parameters are written as one run of
// digits.
TEST(ResultsFile, FramingAndTrailerLines) {
    ResultsHeader header{"NORTH SHELF", "KEY1", 2, {1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1}, 20260704, "INCL", "aro"};
    EXPECT_EQ(ResultsHeaderRecord(header), "NORTH SHELF              KEY1      2 101110000001 20260704 INCL aro   ");
    // Each polygon in the flat list begins with its vertex count, negative for a polygon stored
    // across the meridian (-2 here, longitudes 170 and 190). Each record then holds latitude,
    // longitude, polygon number, that signed count and the vertex number.
    EXPECT_EQ(PolygonRecords(Polygons({2, 45.125f, -63.5f, 46, -63.5f, -2, 10, 170, 10, 190})),
              (std::vector<std::string>{" 45.125 -63.500  1  2  1", " 46.000 -63.500  1  2  2", " 10.000 170.000  2 -2  1",
                                        " 10.000 190.000  2 -2  2"}));
    // A default BoundingBox is written as latitudes -99 and 99 with longitudes 0. This is the
    // empty-box form the error tests read back.
    EXPECT_EQ(TrailerLines(Box(45.5f, 40, -70.25f, -60), BoundingBox{}),
              (std::vector<std::string>{"99999999 99999999", " 45.500 40.000 -70.250 -60.000    0    0-99.000 99.000   0.000   0.000"}));
}

// SkipToFirstSurvey returns no problem on success and leaves the input at the first survey line. A
// header count of -1 still expects its two polygon records to be passed, and a count of -4 means
// four records.
TEST(SkipToFirstSurvey, PassesTheHeaderAndEveryPolygonsRecords) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {"no polygons", {ResultsHeaderLine(0), kFirstSurveyLine}, std::nullopt},
        {"two polygons, one wrapped",
         {ResultsHeaderLine(2), PolygonRecord(1, 3, 1), PolygonRecord(1, 3, 2), PolygonRecord(1, 3, 3),
          PolygonRecord(2, -4, 1), PolygonRecord(2, -4, 2), PolygonRecord(2, -4, 3), PolygonRecord(2, -4, 4),
          kFirstSurveyLine},
         std::nullopt},
        {"negative polygon count", {ResultsHeaderLine(-1), PolygonRecord(1, 2, 1), PolygonRecord(1, 2, 2), kFirstSurveyLine},
         std::nullopt},
        {"empty file", {}, "ends before its first survey line"},
        {"ends in its polygons",
         {ResultsHeaderLine(2), PolygonRecord(1, 2, 1), PolygonRecord(1, 2, 2), PolygonRecord(2, 3, 1)},
         "ends before its first survey line"},
        {"polygon count unreadable", {fixed::A("PREVIOUS SEARCH", 24) + " PREV01  ***"},
         "holds no number in columns 34-36 of line 1"},
        {"vertex count unreadable", {ResultsHeaderLine(1), " 10.000 -20.000  1 x2  1"},
         "holds no number in columns 19-21 of line 2"},
    };
    // Only a successful skip is checked for its position: the very next line must be the first
    // survey line.
    for (const auto& c : cases) {
        TextInput file = Text(c.lines);
        EXPECT_EQ(SkipToFirstSurvey(file), c.problem) << c.name;
        if (!c.problem) {
            EXPECT_EQ(NextLine(file), kFirstSurveyLine) << c.name;
        }
    }
}

// Header fields come back padded to their column widths ("KEY1" becomes "KEY1    "). The three
// parameters written come back as twelve, with the rest zero.
TEST(ReadResultsFile, ReadsBackWhatTheSearchWrites) {
    // The empty string is the Trk-only column, which the Aro layout leaves blank.
    SurveyRecordFields aro{"AB120001", "SURV01  ", 1234, 4210, 1, 4210, "0101", "", "F0001.DT", {1, 2, 0, 1, 2, 3}};
    SurveyRecordFields other = aro;
    other.keld = "AB120002", other.location = 99, other.first_record = 7, other.last_record = 9;
    const std::vector<AreaPolygon> polygons = Polygons({3, 45.125f, -63.5f, 46, -63.5f, 46, -62, -2, 10, 170, 10, 190});
    std::vector<std::string> lines = {ResultsHeaderRecord({"NORTH SHELF", "KEY1", 2, {1, 0, 1}, 20260704, "INCL", "aro001"})};
    for (const std::string& line : PolygonRecords(polygons)) lines.push_back(line);
    lines.push_back(SurveyRecordLine(Family::Aro, aro));
    lines.push_back(SurveyRecordLine(Family::Aro, other));
    // The area box is written first, then the selected box. They read back into area_box and
    // selected_box in that order.
    for (const std::string& line : TrailerLines(Box(46, 10, -63.5f, 190), Box(45, 44, 12, 13))) lines.push_back(line);

    TextInput file = Text(lines);
    const ResultsFileContent content = ReadResultsFile(file, Family::Aro);
    EXPECT_EQ(content.header.title, "NORTH SHELF             ");
    EXPECT_EQ(content.header.search_key, "KEY1    ");
    EXPECT_EQ(content.header.polygon_count, 2);
    EXPECT_EQ(content.header.parameters, (std::array<std::int16_t, 12>{1, 0, 1}));
    EXPECT_EQ(content.header.run_date, 20260704);
    EXPECT_EQ(content.header.data_kind, "INCL");
    EXPECT_EQ(content.header.data_base, "aro001");
    EXPECT_EQ(Flat(content.polygons), Flat(polygons));
    ASSERT_EQ(content.surveys.size(), 2u);
    // Writing the read fields out again checks that every column round-trips, padding included
    // ("SURV01  ").
    EXPECT_EQ(SurveyRecordLine(Family::Aro, content.surveys[0]), SurveyRecordLine(Family::Aro, aro));
    EXPECT_EQ(SurveyRecordLine(Family::Aro, content.surveys[1]), SurveyRecordLine(Family::Aro, other));
    ASSERT_TRUE(content.has_trailer);
    EXPECT_EQ(content.area_box.East, 190.0f);
    EXPECT_EQ(content.selected_box.West, 12.0f);
    EXPECT_EQ(content.selected_box.MinLat, 44.0f);
}

TEST(ReadResultsFile, ALineOffItsLayoutIsAnErrorNamingFileAndLine) {
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    };
    const std::string survey = SurveyRecordLine(Family::Aro, {"AB120001", "S", 12, 1, 1, 1, "9999", "", "F", {1}});
    const Case cases[] = {
        {{}, "ERROR in results file PREV01.mgn line 1: ends before its header record"},
        {{ResultsHeaderLine(1), PolygonRecord(1, 2, 1)}, "ERROR in results file PREV01.mgn line 3: ends before its last polygon record"},
        {{ResultsHeaderLine(0), survey.substr(0, 17) + "   x12" + survey.substr(23)},
         "ERROR in results file PREV01.mgn line 2: columns 18-24 hold no number"},
        {{ResultsHeaderLine(0), "99999999 99999999", " 4x.000"}, "ERROR in results file PREV01.mgn line 3: columns 1-7 hold no number"},
        // Implied decimals: digits without a point read as a value no F7.3 field can be written with.
        {{ResultsHeaderLine(1), "1111000 -20.000  1  1  1"},
         "ERROR in results file PREV01.mgn line 2: latitude 1111.000 lies beyond +-90"},
        {{ResultsHeaderLine(0), "99999999 99999999",
          " 31.000-15.000  30.000 195.000    0    01111000  0.000   0.202  60.115"},
         "ERROR in results file PREV01.mgn line 3: latitude 1111.000 lies beyond +-90"},
        {{ResultsHeaderLine(0), "99999999 99999999",
          " 31.000-15.000  30.000 400.000    0    0-99.000 99.000   0.000   0.000"},
         "ERROR in results file PREV01.mgn line 3: longitude 400.000 lies outside -180..360"},
        // An empty box (latitudes -99 and 99) still needs longitudes that can be written again.
        {{ResultsHeaderLine(0), "99999999 99999999", "-99.000 99.00099999999"},
         "ERROR in results file PREV01.mgn line 3: longitude 100000.000 lies outside -180..360"},
        // More vertices than the three columns of a polygon's count can give again.
        {Polygon(1000, 5, 5), "ERROR in results file PREV01.mgn line 1001: polygon 1 has more than 999 vertices"},
        {Polygon(100, -4, 4),
         "ERROR in results file PREV01.mgn line 101: polygon 1 crosses the 180-degree meridian and has more than 99 "
         "vertices"},
    };
    // If no SearchError is thrown, the case fails, and the expected message is printed to show
    // which case it was.
    for (const auto& c : cases) {
        TextInput file = Text(c.lines);
        try {
            ReadResultsFile(file, Family::Aro);
            ADD_FAILURE() << c.message;
        } catch (const SearchError& error) {
            EXPECT_EQ(error.message, c.message);
        }
    }
}

// Locations come from columns 18-24 of survey lines or from seven-column location lines. Reading
// stops at the "99999999 99999999" line or at the end of the file, so the 400 after that line is
// never returned.
TEST(LocationList, ListedLocationsUpToTheEndOfTheList) {
    struct Case {
        const char* name;
        ListedLocation where;
        std::vector<std::string> lines;
        std::vector<std::int32_t> locations;
    };
    auto survey = [](const char* keld, std::int32_t location) {
        return SurveyRecordLine(Family::Aro, {keld, "S", location, 1, 1, 1, "9999", "", "F", {1}});
    };
    const Case cases[] = {
        {"survey lines up to the trailer", ListedLocation::InSurveyLine,
         {survey("00420001", 17), survey("00420002", 317), "99999999 99999999", survey("00420003", 400)}, {17, 317}},
        {"survey lines up to the end of the file", ListedLocation::InSurveyLine, {survey("00420001", 17)}, {17}},
        {"location lines", ListedLocation::InLocationLine, {"     17", "    312", "99999999 99999999"}, {17, 312}},
        {"an empty list", ListedLocation::InLocationLine, {}, {}},
    };
    // next() returns an empty optional at the end of the list, which ends the while loop.
    for (const auto& c : cases) {
        TextInput file = Text(c.lines);
        LocationList list(file, c.where);
        std::vector<std::int32_t> read;
        while (const auto location = list.next()) read.push_back(*location);
        EXPECT_EQ(read, c.locations) << c.name;
    }
}

// Unlike the results-file errors, this message has its own wording and a caption. The first
// location, 17, still comes back before the bad second line throws.
TEST(LocationList, AnUnreadableLocationIsAnErrorNamingFileAndLine) {
    TextInput file = Text({"     17", "  1x2"}, "aro00101.are");
    LocationList list(file, ListedLocation::InLocationLine);
    EXPECT_EQ(list.next(), 17);
    try {
        list.next();
        ADD_FAILURE() << "no error";
    } catch (const SearchError& error) {
        EXPECT_EQ(error.message, "ERROR, unreadable location in aro00101.are line 2");
        EXPECT_EQ(error.caption, "WIERD ERROR!");
    }
}
