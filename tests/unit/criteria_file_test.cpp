/*
 * Tests the loader that reads a criteria file of grouped lines into a CriteriaSet. Each group
 * starts with a five-column name line, a flag column of '+', '-' or blank followed by four
 * letters, and lists end in a sentinel line. Every test builds a CriteriaRun fixture, loads the
 * given lines, and then inspects the parsed criteria. The fixture also records whether the run
 * stopped, the dialog boxes shown, the window lines and the complete and concise report lists.
 * Helpers write fixed-column records of a previous search's results file, so a SUBS group can open
 * it and the subset list can be checked to start at its first survey line.
 */
#include "magscan/criteria/criteria_file.h"

#include <gtest/gtest.h>

#include "tests/unit/polygon_values.h"

#include "criteria_fixture.h"
#include "magscan/format/captions.h"

namespace {

// The blank line, the row of 41 asterisks indented two columns and the blank line that close every
// report shown here. A file holding only END yields exactly these lines.
const std::vector<std::string> kClosingLines = {"", "  " + std::string(41, '*'), ""};

// The previous search's results-file header record with the given polygon count.
std::string ResultsHeader(int polygon_count) {
    // Title padded to 24 columns, a blank, the name padded to 8, then the count in 3 columns. This
    // puts the count in columns 34-36 (24 + 1 + 8 = 33), the columns named by the unreadable-count
    // error case.
    return fixed::A("PREVIOUS SEARCH", 24) + " " + fixed::A("PREV01", 8) + fixed::I(polygon_count, 3) +
           " 111110000000 20260101 DIGI aro001";
}

// One vertex record: latitude 10 + vertex in 7 columns with 3 decimals, longitude -20 in 8, then
// polygon number, signed vertex count and vertex index in 3 columns each. Tests write a negative
// count for a polygon crossing the 180-degree meridian.
std::string PolygonRecord(int polygon, int signed_count, int vertex) {
    return fixed::F(10.0 + vertex, 7, 3) + fixed::F(-20.0, 8, 3) + fixed::I(polygon, 3) + fixed::I(signed_count, 3) +
           fixed::I(vertex, 3);
}

// The line the subset list must hand back first, once the header and any polygon records have been
// passed over.
const std::string kFirstSurveyLine = "00420001 SURVEY01      17   4210      1   4210 9999";

// Reads the subset list's next line. A missing line fails the test without stopping it and returns
// an empty string.
std::string NextSubsetLine(Run& run) {
    std::string line;
    EXPECT_TRUE(run.SubsetList.next_line(line));
    return line;
}

std::vector<std::string> Repeated(const std::string& line, int times) { return std::vector<std::string>(times, line); }

// Joins line lists in the order given, used to build long polygon groups from repeated vertices.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

TEST(LoadCriteria, EndOnlyLoadsTheDefaultsOfEachFamily) {
    struct Case {
        const char* data_base;
        std::array<std::int16_t, 12> parameters;
    };
    // The defaults depend on the data base code; an unrecognised code leaves all twelve parameters
    // zero.
    const Case cases[] = {
        {"aro001", {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"trk001", {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
        {"hyd001", {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"xyz001", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CriteriaRun load(c.data_base);
        load.load({" END"});
        const CriteriaSet& criteria = load.run.criteria;
        ASSERT_FALSE(load.stopped) << c.data_base;
        EXPECT_EQ(criteria.Parameters, c.parameters) << c.data_base;
        // With only END read, no group flag is set.
        for (const GroupFlag flag : {criteria.SubsetFlag, criteria.SourceFlag, criteria.ProjectWordFlag,
                                     criteria.PlatformWordFlag, criteria.KeldIdFlag, criteria.SurveyIdFlag,
                                     criteria.YearFlag, criteria.PolygonFlag, criteria.DateFlag})
            EXPECT_EQ(flag, GroupFlag::Absent);
        // The parameter mode defaults to Include even though no PARA group was read.
        EXPECT_EQ(criteria.ParameterMode, GroupFlag::Include);
        // Unset text fields are blank-filled to their widths (24, 4 and 6), and the year and date
        // ranges default to their widest bounds.
        EXPECT_EQ(criteria.Title, std::string(24, ' '));
        EXPECT_EQ(criteria.DataKind, "    ");
        EXPECT_EQ(criteria.DeveloperCode, "      ");
        EXPECT_EQ(criteria.YearFrom, 0);
        EXPECT_EQ(criteria.YearTo, 9999);
        EXPECT_EQ(criteria.AddedFrom, 0);
        EXPECT_EQ(criteria.AddedTo, 99999999);
        EXPECT_EQ(criteria.PolygonCount(), 0);
        EXPECT_EQ(criteria.SquareCount(), 0);
        EXPECT_EQ(criteria.SourceCount + criteria.KeldIdCount + criteria.SurveyIdCount, 0);
        EXPECT_EQ(load.window.lines, kClosingLines);
        EXPECT_EQ(load.complete_list(), kClosingLines);
        EXPECT_EQ(load.concise_list(), kClosingLines);
        // The loader closes the criteria file once END is read.
        EXPECT_FALSE(load.run.criteria_file.is_open());
    }
}

TEST(LoadCriteria, ReadsEveryGroupIntoTheCriteriaSet) {
    CriteriaRun load;
    load.folder.write("PREV01.mgn", FileText({ResultsHeader(0), kFirstSurveyLine}));
    // Sentinels end each list: 9999 for sources, twelve nines for words, eight nines for
    // identifiers, and two "99 0" pairs for polygons. None of them is counted.
    load.load({" KEY ", "SRCH01", " TITL", "MOTE Inquiry#42 survey", " DATA", "aro001 Aeromagnetic surveys",
               "+SUBS", "PREV01", " TYPE", "DIGI", "-SOUR", "0042 Project Alpha", "9999", "+PROJ", "MAGNET",
               "999999999999", "-PLAT", "AIRCRAFT", "999999999999", "+KELD", "00420002", "00420001", "99999999",
               "+YEAR", "1985 1990", "+POLY", "10 -10", "10 10", "20 10", "20 -10", "99 0", "99 0", "-PARA",
               "1 1", "+DATE", "19900101 20001231", " END"});
    ASSERT_FALSE(load.stopped);
    const CriteriaSet& c = load.run.criteria;
    EXPECT_EQ(c.Title, "MOTE Inquiry#42 survey  ");
    // The title starts with the developer prefix, so the developer code is set.
    EXPECT_EQ(c.DeveloperCode, "wendly");
    EXPECT_EQ(c.SubsetFlag, GroupFlag::Include);
    // The subset name is padded to 8 columns.
    EXPECT_EQ(c.SubsetName, "PREV01  ");
    // After loading, the subset list already stands at the first survey line, past the header.
    EXPECT_EQ(NextSubsetLine(load.run), kFirstSurveyLine);
    EXPECT_EQ(c.DataKind, "DIGI");
    EXPECT_EQ(c.SourceFlag, GroupFlag::Exclude);
    EXPECT_EQ(c.SourceCount, 1);
    EXPECT_EQ(c.ProjectWordFlag, GroupFlag::Include);
    EXPECT_EQ(c.ProjectWordCount, 1);
    // Project and platform words are blank-padded to 12 columns.
    EXPECT_EQ(c.ProjectWords[0], "MAGNET      ");
    EXPECT_EQ(c.PlatformWordFlag, GroupFlag::Exclude);
    EXPECT_EQ(c.PlatformWordCount, 1);
    EXPECT_EQ(c.PlatformWords[0], "AIRCRAFT    ");
    EXPECT_EQ(c.KeldIdFlag, GroupFlag::Include);
    EXPECT_EQ(c.KeldIdCount, 2);
    // The KELD list writes from the first entry over the source code, then is sorted.
    EXPECT_EQ(c.IdList[0], "00420001");
    EXPECT_EQ(c.IdList[1], "00420002");
    EXPECT_EQ(c.YearFlag, GroupFlag::Include);
    EXPECT_EQ(c.YearFrom, 1985);
    EXPECT_EQ(c.YearTo, 1990);
    EXPECT_EQ(c.PolygonFlag, GroupFlag::Include);
    EXPECT_EQ(c.PolygonCount(), 1);
    // Flat gives each polygon's vertex count and then its latitude/longitude pairs. Four vertices
    // give 1 + 8 = 9 values.
    EXPECT_EQ(Flat(c.Polygons), (std::vector<float>{4, 10, -10, 10, 10, 20, 10, 20, -10}));
    EXPECT_EQ(c.SquareCodes, (std::vector<std::int16_t>{7100, 1100}));
    // The area box takes the extremes of the vertices: latitudes 10..20 and longitudes -10..10.
    EXPECT_EQ(c.AreaBox.MaxLat, 20.0f);
    EXPECT_EQ(c.AreaBox.MinLat, 10.0f);
    EXPECT_EQ(c.AreaBox.West, -10.0f);
    EXPECT_EQ(c.AreaBox.East, 10.0f);
    // "-PARA" sets the Exclude mode. Each column of "1 1" is a one-digit field and the blank
    // counts as 0, so parameters 1 and 3 are set.
    EXPECT_EQ(c.ParameterMode, GroupFlag::Exclude);
    EXPECT_EQ(c.Parameters, (std::array<std::int16_t, 12>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(c.DateFlag, GroupFlag::Include);
    EXPECT_EQ(c.AddedFrom, 19900101);
    EXPECT_EQ(c.AddedTo, 20001231);
    EXPECT_FALSE(load.run.criteria_file.is_open());
    // Every report line goes to the window and both lists alike.
    EXPECT_EQ(load.complete_list(), load.window.lines);
    EXPECT_EQ(load.concise_list(), load.window.lines);
}

TEST(LoadCriteria, StopsWithTheMessageAndFullWidthCaption) {
    struct Case {
        const char* name;
        const char* data_base;
        std::vector<std::string> lines;
        std::string message;
        std::string caption;  // as the box shows it: without trailing blanks
    };
    // The key is compared byte for byte with the argument, including case and leading blanks.
    // Captions pad the argument key to 8 columns and the data base code to 6, so "aro" shows as
    // "aro   ". The file's code is its first 6 columns with trailing blanks dropped.
    const Case cases[] = {
        {"key differs in case", "aro001", {" KEY ", "srch01", " END"}, "ERROR, Key Mismatch in .cri file",
         "arg=SRCH01   .cri=srch01"},
        {"key padded differently", "aro001", {" KEY ", " SRCH01", " END"}, "ERROR, Key Mismatch in .cri file",
         "arg=SRCH01   .cri= SRCH01"},
        {"data base differs", "aro001", {" DATA", "aro002 Other surveys", " END"},
         "ERROR, DATABASE Mismatch in .cri file", "arg=aro001 .cri=aro002"},
        {"short data base code", "aro", {" DATA", "aro1   Other surveys", " END"},
         "ERROR, DATABASE Mismatch in .cri file", "arg=aro    .cri=aro1"},
        {"missing subset file", "aro001", {"+SUBS", "NOSUCH", " END"},
         "ERROR, Unable to open previous Search subset file", "SUBDIRECTORIE'S MUST BE THE SAME!"},
        {"selection error", "aro001", {" ERRO", " END"}, "ERROR IN CRITERIA SELECTION FILE",
         "RE-DO CRITERIA SELECTION!"},
    };
    for (const auto& c : cases) {
        CriteriaRun load(c.data_base);
        load.load(c.lines);
        // Every stop shows one box with the stop icon, and its message also ends the window lines,
        // indented one column.
        EXPECT_TRUE(load.stopped) << c.name;
        ASSERT_EQ(load.dialogs.boxes.size(), 1u) << c.name;
        const auto& box = load.dialogs.boxes[0];
        EXPECT_EQ(box.text, c.message) << c.name;
        EXPECT_EQ(box.caption, c.caption) << c.name;
        EXPECT_EQ(box.style.icon, platform::Icon::Stop) << c.name;
        ASSERT_GE(load.window.lines.size(), 2u) << c.name;
        EXPECT_EQ(load.window.lines.back(), " " + c.message) << c.name;
    }
}

// The ERRO group writes a heading to the window before the box. None of these lines reaches the
// report lists.
TEST(LoadCriteria, SelectionErrorWritesItsWindowLinesBeforeTheBox) {
    CriteriaRun load;
    load.load({" ERRO"});
    EXPECT_EQ(load.window.lines, (std::vector<std::string>{"", " ERROR IN CRITERIA SELECTION", "",
                                                           " ERROR IN CRITERIA SELECTION FILE"}));
    // The window lines are not part of the report.
    EXPECT_TRUE(load.complete_list().empty());
}

TEST(LoadCriteria, BadGroupNameWritesOneWindowLineAndNoBox) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> window;
    };
    const Case cases[] = {
        {{" BOGU", " END"}, {" ERROR,  BAD CRITERIA GROUP IS BOGU"}},
        {{" end"}, {" ERROR,  BAD CRITERIA GROUP IS end "}},
        {{" TITL", "A title", ""},
         {" A title                   * TALVEN SEARCH *   KEY:SRCH01     2026/07/04",
          " ERROR,  BAD CRITERIA GROUP IS     "}},
    };
    for (const auto& c : cases) {
        CriteriaRun load;
        // Points the finish file at the test folder, so the failure written there can be read
        // back.
        load.run.box.set_search_folder(load.folder.path());
        load.run.box.set_finish_name("SEARCH.FIN");
        load.load(c.lines);
        EXPECT_TRUE(load.stopped);
        EXPECT_TRUE(load.dialogs.boxes.empty());
        EXPECT_EQ(load.window.lines, c.window);
        // The caller still learns that the run failed.
        EXPECT_EQ(load.folder.read("SEARCH.FIN"), "ERROR " + c.window.back().substr(1) + "\n");
    }
}

TEST(LoadCriteria, BadInputEndsWithAnErrorNamingTheCriteriaFile) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string previous_results;  // PREV01.mgn, when not empty
        std::string expected;          // part of the message
    };
    // 301 identifiers, one past the 300-entry limit, followed by the sentinel.
    std::vector<std::string> keld_list = {"+KELD"};
    for (int i = 1; i <= 301; ++i) keld_list.push_back(fixed::I(i, 8, 8));
    keld_list.insert(keld_list.end(), {"99999999", " END"});
    std::vector<std::string> long_polygon = {"+POLY"};
    // 1000 vertices alternating between two points, one past the 999-vertex limit.
    for (int i = 0; i < 1000; ++i) long_polygon.push_back(i % 2 ? "10 10" : "20 20");
    long_polygon.insert(long_polygon.end(), {"99 0", "99 0", " END"});
    // Longitudes 170 and -170 make the polygon cross the 180-degree meridian. Its 100 vertices
    // exceed the 99 allowed for such polygons.
    const std::vector<std::string> long_wrapped = Concat(
        {{"+POLY"}, Repeated("10 170", 50), Repeated("20 -170", 50), {"99 0", "99 0", " END"}});
    const Case cases[] = {
        {"ends before END", {" TITL", "A title"}, "", "ends before its END group"},
        {"ends inside a list", {"+KELD", "00000001"}, "", "ends before its END group"},
        {"ends inside the polygons", {"+POLY", "10 10"}, "", "ends before its END group"},
        {"ends after a single number", {"+POLY", "10"}, "", "ends before its END group"},
        {"year with a letter", {"+YEAR", "19x5 1990", " END"}, "", "columns 1-4 hold no number: '19x5'"},
        {"date with a point", {"+DATE", "1990.101 20000101", " END"}, "", "columns 1-8 hold no number"},
        {"parameter not a digit", {" PARA", "1x1", " END"}, "", "columns 2-2 hold no number: 'x'"},
        {"more than 300 identifiers", keld_list, "", "more than 300 identifiers"},
        {"more than 4 project words", {"+PROJ", "A", "B", "C", "D", "E", "999999999999", " END"}, "",
         "more than 4 project words"},
        {"more than 4 platform words", {"+PLAT", "A", "B", "C", "D", "E", "999999999999", " END"}, "",
         "more than 4 platform words"},
        {"polygon value no number", {"+POLY", "10 east", "99 0", " END"}, "", "polygon value 'east' is no number"},
        {"latitude above 90", {"+POLY", "90.5 10", "99 0", " END"}, "", "latitude 90.500 lies beyond +-90"},
        {"latitude 98 is no end pair", {"+POLY", "98 10", "99 0", " END"}, "", "latitude 98.000 lies beyond +-90"},
        {"latitude below -90", {"+POLY", "-91 10", "99 0", " END"}, "", "latitude -91.000 lies beyond +-90"},
        {"longitude above 360", {"+POLY", "10 361", "99 0", " END"}, "", "longitude 361.000 lies outside -180..360"},
        {"longitude below -180", {"+POLY", "10 -180.5", "99 0", " END"}, "",
         "longitude -180.500 lies outside -180..360"},
        {"polygon of 1000 vertices", long_polygon, "", "polygon 1 has more than 999 vertices"},
        {"wrapped polygon of 100 vertices", long_wrapped, "",
         "polygon 1 crosses the 180-degree meridian and has more than 99 vertices"},
        {"empty subset file", {"+SUBS", "PREV01", " END"}, " ", "ends before its first survey line"},
        {"subset file ending in its polygons", {"+SUBS", "PREV01", " END"},
         FileText({ResultsHeader(2), PolygonRecord(1, 2, 1), PolygonRecord(1, 2, 2), PolygonRecord(2, 3, 1)}),
         "ends before its first survey line"},
        {"subset polygon count unreadable", {"+SUBS", "PREV01", " END"},
         fixed::A("PREVIOUS SEARCH", 24) + " PREV01  ***\n", "holds no number in columns 34-36 of line 1"},
    };
    for (const auto& c : cases) {
        CriteriaRun load;
        if (!c.previous_results.empty())
            load.folder.write("PREV01.mgn", c.previous_results == " " ? "" : c.previous_results);
        load.load(c.lines);
        EXPECT_TRUE(load.stopped) << c.name;
        ASSERT_EQ(load.dialogs.boxes.size(), 1u) << c.name;
        const auto& box = load.dialogs.boxes[0];
        EXPECT_EQ(box.caption, kCriteriaErrorCaption) << c.name;
        EXPECT_EQ(box.style.icon, platform::Icon::Stop) << c.name;
        // Each message names the criteria file's path and carries the case's fragment.
        EXPECT_NE(box.text.find(load.criteria_path()), std::string::npos) << c.name << ": " << box.text;
        EXPECT_NE(box.text.find(c.expected), std::string::npos) << c.name << ": " << box.text;
    }
}

// Polygons at the limits load.
TEST(LoadCriteria, PolygonsUpToTheResultsFileLimitsLoad) {
    std::vector<std::string> longest = {"+POLY"};
    for (int i = 0; i < 999; ++i) longest.push_back(i % 2 ? "10 10" : "20 20");
    longest.insert(longest.end(), {"99 0", "99 0", " END"});
    const std::vector<std::string> longest_wrapped =
        Concat({{"+POLY"}, Repeated("10 170", 50), Repeated("20 -170", 49), {"99 0", "99 0", " END"}});
    struct Case {
        std::vector<std::string> lines;
        float stored_count;
    };
    // The wrapped polygon is stored with a negative count, -99. Flat then holds 1 + 2 * 99 = 199
    // values, and 1 + 2 * 999 = 1999 for the longest polygon.
    const Case cases[] = {{longest, 999.0f}, {longest_wrapped, -99.0f}};
    for (const auto& c : cases) {
        CriteriaRun load;
        load.load(c.lines);
        ASSERT_FALSE(load.stopped);
        EXPECT_EQ(load.run.criteria.PolygonCount(), 1);
        EXPECT_EQ(Flat(load.run.criteria.Polygons).front(), c.stored_count);
        EXPECT_EQ(Flat(load.run.criteria.Polygons).size(), 1 + 2 * static_cast<std::size_t>(std::abs(c.stored_count)));
    }
}

TEST(LoadCriteria, DeveloperPrefixMustMatchExactly) {
    struct Case {
        const char* title;
        const char* code;
    };
    // The prefix must match exactly at column 1 and with case, and the prefix alone is enough.
    const Case cases[] = {
        {"MOTE Inquiry#1234", "wendly"},
        {"MOTE Inquiry#", "wendly"},
        {"mote inquiry#1234", "      "},
        {"MOTE Inquiry 1234", "      "},
        {" MOTE Inquiry#1234", "      "},
    };
    for (const auto& c : cases) {
        CriteriaRun load;
        load.load({" TITL", c.title, " END"});
        EXPECT_EQ(load.run.criteria.DeveloperCode, c.code) << c.title;
    }
}

TEST(LoadCriteria, SortsTheIdentifierListStablyByBytes) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> ids;
    };
    // Only flagged KELD and SURV lists are sorted, by bytes and keeping duplicates. Sources and
    // blank-flagged lists keep their order. KELD and SURV both write IdList from index 0, and the
    // sort covers the larger count. For example, zzz, yyy, xxx with mmm written over index 0 sort
    // to mmm, xxx, yyy.
    const Case cases[] = {
        {"survey ids, first sorts last", {"+SURV", "CCC", "AAA", "AAA", "99999999", " END"}, {"AAA     ", "AAA     ", "CCC     "}},
        {"sources alone keep their order", {"+SOUR", "0300 Third", "0100 First", "9999", " END"}, {"0300    ", "0100    "}},
        {"bytes: capitals before small letters",
         {"-KELD", "abc", "ABC", "Abc", "99999999", " END"},
         {"ABC     ", "Abc     ", "abc     "}},
        {"the longer of KELD and SURV is sorted",
         {"+KELD", "zzz", "yyy", "xxx", "99999999", "+SURV", "mmm", "99999999", " END"},
         {"mmm     ", "xxx     ", "yyy     "}},
        {"a blank flag keeps the order", {" SOUR", "0300 Third", "0100 First", "9999", " END"}, {"0300    ", "0100    "}},
        {"one entry", {"+SURV", "ZZZ", "99999999", " END"}, {"ZZZ     "}},
    };
    for (const auto& c : cases) {
        CriteriaRun load;
        load.load(c.lines);
        ASSERT_FALSE(load.stopped) << c.name;
        const auto& ids = load.run.criteria.IdList;
        EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + c.ids.size()), c.ids) << c.name;
    }
}

TEST(LoadCriteria, RepeatedGroupsContinueRestartOrReplace) {
    CriteriaRun load;
    // Repeated SOUR and PROJ groups append, giving 3 sources and 2 words. A repeated YEAR group
    // replaces both the range and the flag, and each range is still echoed to the window.
    load.load({"+SOUR", "0001 One", "9999", "+SOUR", "0002 Two", "0003 Three", "9999", "+PROJ", "ONE",
               "999999999999", "+PROJ", "TWO", "999999999999", "+YEAR", "1980 1985", "-YEAR", "1990 1995", " END"});
    ASSERT_FALSE(load.stopped);
    const CriteriaSet& c = load.run.criteria;
    EXPECT_EQ(c.SourceCount, 3);
    EXPECT_EQ(c.IdList[2], "0003    ");
    EXPECT_EQ(c.ProjectWordCount, 2);
    EXPECT_EQ(c.ProjectWords[1], "TWO         ");
    EXPECT_EQ(c.YearFlag, GroupFlag::Exclude);
    EXPECT_EQ(c.YearFrom, 1990);
    EXPECT_EQ(c.YearTo, 1995);
    const auto& lines = load.window.lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  INCLUDE DATA SURVEYED FROM 1980 TO 1985"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  INCLUDE DATA SURVEYED FROM 1990 TO 1995"), lines.end());

    CriteriaRun again;
    // A second SURV group restarts its list, leaving one entry with the new flag. A second KELD
    // group appends, giving 2.
    again.load({"+SURV", "SURV0003", "SURV0002", "SURV0001", "99999999", "-SURV", "SURV0009", "99999999", "+KELD",
                "K1", "99999999", "+KELD", "K2", "99999999", " END"});
    ASSERT_FALSE(again.stopped);
    EXPECT_EQ(again.run.criteria.SurveyIdFlag, GroupFlag::Exclude);
    EXPECT_EQ(again.run.criteria.SurveyIdCount, 1);
    EXPECT_EQ(again.run.criteria.KeldIdCount, 2);
}

TEST(LoadCriteria, PositionsTheSubsetListAtItsFirstSurveyLine) {
    struct Case {
        const char* name;
        const char* subset_line;
        const char* file;
        std::vector<std::string> content;
    };
    // The file name is the subset line up to its first blank plus ".mgn", so "ab cdefg" opens
    // ab.mgn. Polygon records are passed over whatever the header's count, even a negative one.
    const Case cases[] = {
        {"no polygons", "PREV01", "PREV01.mgn", {ResultsHeader(0), kFirstSurveyLine}},
        {"two polygons, one wrapped", "PREV01", "PREV01.mgn",
         {ResultsHeader(2), PolygonRecord(1, 3, 1), PolygonRecord(1, 3, 2), PolygonRecord(1, 3, 3),
          PolygonRecord(2, -4, 1), PolygonRecord(2, -4, 2), PolygonRecord(2, -4, 3), PolygonRecord(2, -4, 4),
          kFirstSurveyLine}},
        {"negative polygon count", "PREV01", "PREV01.mgn",
         {ResultsHeader(-1), PolygonRecord(1, 2, 1), PolygonRecord(1, 2, 2), kFirstSurveyLine}},
        {"name up to its first blank", "ab cdefg", "ab.mgn", {ResultsHeader(0), kFirstSurveyLine}},
    };
    for (const auto& c : cases) {
        CriteriaRun load;
        load.folder.write(c.file, FileText(c.content));
        load.load({" SUBS", c.subset_line, " END"});
        ASSERT_FALSE(load.stopped) << c.name;
        // A blank flag still opens and positions the subset file but leaves SubsetFlag Absent.
        EXPECT_EQ(load.run.criteria.SubsetFlag, GroupFlag::Absent) << c.name;
        EXPECT_EQ(NextSubsetLine(load.run), kFirstSurveyLine) << c.name;
    }
}

TEST(LoadCriteria, ParameterDigitsAndDataKinds) {
    CriteriaRun load;
    // A blank-flagged PARA group sets the parameters but leaves the mode Absent. An unknown data
    // kind is stored as given.
    load.load({" PARA", "1 1", " TYPE", "XYZW", " END"});
    ASSERT_FALSE(load.stopped);
    EXPECT_EQ(load.run.criteria.Parameters, (std::array<std::int16_t, 12>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(load.run.criteria.ParameterMode, GroupFlag::Absent);
    EXPECT_EQ(load.run.criteria.DataKind, "XYZW");
    // The intersection heading and two names, then nothing for the unknown kind.
    EXPECT_EQ(load.window.lines,
              Concat({{"", "  INTERSECTION OF SURVEYED PARAMETERS (BOOLEAN .AND.):", "  Total Field Magnetics",
                       "  d,h,z components"},
                      kClosingLines}));
}
