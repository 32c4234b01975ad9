// The criteria file read from text, without a run: every group into the CriteriaSet, the checks
// against the command line, the errors that end the reading, and the groups the report shows.
#include "magscan/criteria/criteria_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "magscan/format/captions.h"
#include "tests/magscan/support/parsed_criteria.h"
#include "tests/magscan/support/polygon_values.h"

namespace {

// What the END group adds to the report: a blank line, 41 asterisks indented by two, and another
// blank.
const std::vector<std::string> kClosingLines = {"", "  " + std::string(41, '*'), ""};

std::vector<std::string> Repeated(const std::string& line, int times) { return std::vector<std::string>(times, line); }

// Joins several line lists into one, in the order given.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

// With END alone, the parameter defaults depend on the data base: aro, trk and hyd codes each get
// their own set, and an unknown code gets none. Every group flag starts Absent. The year range 0
// to 9999 and the date range 0 to 99999999 let every survey pass, and the report holds only END's
// closing lines.
TEST(ParseCriteria, EndOnlyLoadsTheDefaultsOfEachFamily) {
    struct Case {
        const char* data_base;
        std::array<std::int16_t, 12> parameters;
    };
    const Case cases[] = {
        {"aro001", {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"trk001", {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
        {"hyd001", {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"xyz001", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const ParsedCriteria parsed({" END"}, c.data_base);
        const CriteriaSet& criteria = parsed.criteria();
        ASSERT_FALSE(parsed.failed()) << c.data_base;
        EXPECT_EQ(criteria.Parameters, c.parameters) << c.data_base;
        for (const GroupFlag flag : {criteria.SubsetFlag, criteria.SourceFlag, criteria.ProjectWordFlag,
                                     criteria.PlatformWordFlag, criteria.KeldIdFlag, criteria.SurveyIdFlag,
                                     criteria.YearFlag, criteria.PolygonFlag, criteria.DateFlag})
            EXPECT_EQ(flag, GroupFlag::Absent);
        EXPECT_EQ(criteria.ParameterMode, GroupFlag::Include);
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
        EXPECT_EQ(parsed.report(), kClosingLines);
    }
}

// One file holding every group shows how each is stored: the title blank-padded to 24, the subset
// name to 8, and each word to 12. Four polygon vertices before the two '99 0' lines give a stored
// count of 4, and the area box spans their extremes, latitude 10 to 20 and longitude -10 to 10.
// The parameter line '1 1' sets digits 1 and 3, its blank column reading as 0.
TEST(ParseCriteria, ReadsEveryGroupIntoTheCriteriaSet) {
    const ParsedCriteria parsed(
        {" KEY ", "SRCH01", " TITL", "MOTE Inquiry#42 survey", " DATA", "aro001 Aeromagnetic surveys", "+SUBS",
         "PREV01", " TYPE", "DIGI", "-SOUR", "0042 Project Alpha", "9999", "+PROJ", "MAGNET", "999999999999", "-PLAT",
         "AIRCRAFT", "999999999999", "+KELD", "00420002", "00420001", "99999999", "+YEAR", "1985 1990", "+POLY",
         "10 -10", "10 10", "20 10", "20 -10", "99 0", "99 0", "-PARA", "1 1", "+DATE", "19900101 20001231", " END"});
    ASSERT_FALSE(parsed.failed());
    const CriteriaSet& c = parsed.criteria();
    EXPECT_EQ(c.Title, "MOTE Inquiry#42 survey  ");
    EXPECT_EQ(c.DeveloperCode, "wendly");
    EXPECT_EQ(c.SubsetFlag, GroupFlag::Include);
    EXPECT_EQ(c.SubsetName, "PREV01  ");
    EXPECT_EQ(c.DataKind, "DIGI");
    EXPECT_EQ(c.kind(), KindOfData::Digital);
    EXPECT_EQ(c.SourceFlag, GroupFlag::Exclude);
    EXPECT_EQ(c.SourceCount, 1);
    EXPECT_EQ(c.ProjectWordFlag, GroupFlag::Include);
    EXPECT_EQ(c.ProjectWordCount, 1);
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
    EXPECT_EQ(Flat(c.Polygons), (std::vector<float>{4, 10, -10, 10, 10, 20, 10, 20, -10}));
    EXPECT_EQ(c.SquareCodes, (std::vector<std::int16_t>{7100, 1100}));
    EXPECT_EQ(c.AreaBox.MaxLat, 20.0f);
    EXPECT_EQ(c.AreaBox.MinLat, 10.0f);
    EXPECT_EQ(c.AreaBox.West, -10.0f);
    EXPECT_EQ(c.AreaBox.East, 10.0f);
    EXPECT_EQ(c.ParameterMode, GroupFlag::Exclude);
    EXPECT_EQ(c.Parameters, (std::array<std::int16_t, 12>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(c.DateFlag, GroupFlag::Include);
    EXPECT_EQ(c.AddedFrom, 19900101);
    EXPECT_EQ(c.AddedTo, 20001231);
    // The groups in file order, as the report takes them.
    std::vector<GroupName> names;
    for (const CriteriaGroup& group : parsed.file.groups) names.push_back(group.name);
    using enum GroupName;
    EXPECT_EQ(names, (std::vector<GroupName>{Key, Title, Data, Subset, Type, Sources, ProjectWords, PlatformWords,
                                             KeldIds, Years, Polygons, Parameters, Dates, End}));
}

// The parser keeps captions full width. Each key is padded to 8 columns after 'arg=' and '.cri=',
// so 'srch01' becomes 'srch01  ' and ' SRCH01' becomes ' SRCH01 '. Data base codes are padded to
// 6, so 'aro' shows as 'aro   '.
TEST(ParseCriteria, MismatchesAndTheSelectionErrorWithTheirFullWidthCaptions) {
    struct Case {
        const char* name;
        const char* data_base;
        std::vector<std::string> lines;
        std::string message;
        std::string caption;
    };
    const Case cases[] = {
        {"key differs in case", "aro001", {" KEY ", "srch01", " END"}, "ERROR, Key Mismatch in .cri file",
         "arg=SRCH01   .cri=srch01  "},
        {"key padded differently", "aro001", {" KEY ", " SRCH01", " END"}, "ERROR, Key Mismatch in .cri file",
         "arg=SRCH01   .cri= SRCH01 "},
        {"data base differs", "aro001", {" DATA", "aro002 Other surveys", " END"},
         "ERROR, DATABASE Mismatch in .cri file", "arg=aro001 .cri=aro002"},
        {"short data base code", "aro", {" DATA", "aro1   Other surveys", " END"},
         "ERROR, DATABASE Mismatch in .cri file", "arg=aro    .cri=aro1  "},
        {"selection error", "aro001", {" ERRO", " END"}, "ERROR IN CRITERIA SELECTION FILE",
         "RE-DO CRITERIA SELECTION!"},
    };
    for (const auto& c : cases) {
        const ParsedCriteria parsed(c.lines, c.data_base);
        ASSERT_TRUE(parsed.failed()) << c.name;
        EXPECT_EQ(parsed.file.error->message, c.message) << c.name;
        EXPECT_EQ(parsed.file.error->caption, c.caption) << c.name;
        EXPECT_TRUE(parsed.file.error->boxed) << c.name;
    }
    // The selection error's own window lines come before its box.
    const ParsedCriteria selection({" ERRO"});
    EXPECT_EQ(selection.file.error->window_lines, (std::vector<std::string>{"", " ERROR IN CRITERIA SELECTION"}));
}

TEST(ParseCriteria, BadGroupNameIsAnErrorWithoutBoxAfterTheGroupsBeforeIt) {
    struct Case {
        std::vector<std::string> lines;
        std::string message;
        std::vector<std::string> report;
        std::string where;  // the start of the detail for standard error
    };
    const Case cases[] = {
        {{" BOGU", " END"}, "ERROR,  BAD CRITERIA GROUP IS BOGU", {}, "criteria file SRCH01.cri line 1: \"BOGU\""},
        {{" end"}, "ERROR,  BAD CRITERIA GROUP IS end ", {}, "criteria file SRCH01.cri line 1: \"end \""},
        {{" TITL", "A title", ""},
         "ERROR,  BAD CRITERIA GROUP IS     ",
         {" A title                   * TALVEN SEARCH *   KEY:SRCH01     2026/07/04"},
         "criteria file SRCH01.cri line 3: \"    \""},
    };
    const std::string expectation =
        " is not a criteria group; expected a group line: '+', '-' or a blank in column 1, then one of KEY TITL "
        "DATA SUBS TYPE SOUR PROJ PLAT KELD SURV YEAR POLY PARA DATE END in columns 2-5";
    for (const auto& c : cases) {
        const ParsedCriteria parsed(c.lines);
        ASSERT_TRUE(parsed.failed());
        EXPECT_EQ(parsed.file.error->message, c.message);
        EXPECT_FALSE(parsed.file.error->boxed);
        EXPECT_EQ(parsed.report(), c.report);
        EXPECT_EQ(parsed.file.error->detail, c.where + expectation);
    }
}

// Every failure here carries the criteria error caption and a box, and the message names the
// criteria file, with the failing line counted from 1 at the file's first line.
TEST(ParseCriteria, BadInputIsAnErrorNamingTheCriteriaFileAndLine) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string expected;  // the message after the file name
    };
    std::vector<std::string> keld_list = {"+KELD"};
    for (int i = 1; i <= 301; ++i) keld_list.push_back(fixed::I(i, 8, 8));
    keld_list.insert(keld_list.end(), {"99999999", " END"});
    std::vector<std::string> long_polygon = {"+POLY"};
    // 1000 vertex lines, one more than the 999 a polygon may hold.
    for (int i = 0; i < 1000; ++i) long_polygon.push_back(i % 2 ? "10 10" : "20 20");
    long_polygon.insert(long_polygon.end(), {"99 0", "99 0", " END"});
    // 50 longitudes at 170 and then 50 at -170 cross the 180-degree meridian with 100 vertices,
    // one over the limit of 99 for such a polygon.
    const std::vector<std::string> long_wrapped = Concat(
        {{"+POLY"}, Repeated("10 170", 50), Repeated("20 -170", 50), {"99 0", "99 0", " END"}});
    // Running out of lines before END fails wherever it happens, even after a single number of a
    // polygon pair. A latitude of 98 is not taken as an end pair; it is checked as a latitude and
    // fails beyond 90. Years are read from columns 1-4, dates from 1-8, and a parameter digit from
    // its own column, such as 'x' in column 2.
    const Case cases[] = {
        {"ends before END", {" TITL", "A title"}, " ends before its END group"},
        {"ends inside a list", {"+KELD", "00000001"}, " ends before its END group"},
        {"ends inside the polygons", {"+POLY", "10 10"}, " ends before its END group"},
        {"ends after a single number", {"+POLY", "10"}, " ends before its END group"},
        {"year with a letter", {"+YEAR", "19x5 1990", " END"}, " line 2: columns 1-4 hold no number: '19x5'"},
        {"date with a point", {"+DATE", "1990.101 20000101", " END"}, " line 2: columns 1-8 hold no number"},
        {"parameter not a digit", {" PARA", "1x1", " END"}, " line 2: columns 2-2 hold no number: 'x'"},
        {"more than 300 identifiers", keld_list, " line 302: more than 300 identifiers"},
        {"more than 4 project words", {"+PROJ", "A", "B", "C", "D", "E", "999999999999", " END"},
         " line 6: more than 4 project words"},
        {"more than 4 platform words", {"+PLAT", "A", "B", "C", "D", "E", "999999999999", " END"},
         " line 6: more than 4 platform words"},
        {"polygon value no number", {"+POLY", "10 east", "99 0", " END"}, " line 2: polygon value 'east' is no number"},
        {"latitude above 90", {"+POLY", "90.5 10", "99 0", " END"}, " line 2: polygon latitude 90.500 lies beyond +-90"},
        {"latitude 98 is no end pair", {"+POLY", "98 10", "99 0", " END"}, "latitude 98.000 lies beyond +-90"},
        {"latitude below -90", {"+POLY", "-91 10", "99 0", " END"}, "latitude -91.000 lies beyond +-90"},
        {"longitude above 360", {"+POLY", "10 361", "99 0", " END"}, "longitude 361.000 lies outside -180..360"},
        {"longitude below -180", {"+POLY", "10 -180.5", "99 0", " END"}, "longitude -180.500 lies outside -180..360"},
        {"polygon of 1000 vertices", long_polygon, "polygon 1 has more than 999 vertices"},
        {"wrapped polygon of 100 vertices", long_wrapped,
         "polygon 1 crosses the 180-degree meridian and has more than 99 vertices"},
    };
    for (const auto& c : cases) {
        const ParsedCriteria parsed(c.lines);
        ASSERT_TRUE(parsed.failed()) << c.name;
        const SearchError& error = *parsed.file.error;
        EXPECT_EQ(error.caption, kCriteriaErrorCaption) << c.name;
        EXPECT_TRUE(error.boxed) << c.name;
        EXPECT_NE(error.message.find("criteria file SRCH01.cri"), std::string::npos) << c.name << ": " << error.message;
        EXPECT_NE(error.message.find(c.expected), std::string::npos) << c.name << ": " << error.message;
    }
}

// The fifth project word breaks the limit of 4, so the four before it are shown. The third polygon
// line fails on latitude 95 after two vertices. A failing parameter line leaves only its heading,
// and the year group reports nothing. A key that does not match stops the reading before the title
// is reached.
TEST(ParseCriteria, ReportShowsWhatWasReadBeforeAnError) {
    // Entries and vertices read before the failing line, the heading of a group whose line failed.
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> report;
    };
    const Case cases[] = {
        {{"+PROJ", "A", "B", "C", "D", "E"}, {"", "  INCLUDE Project Words in ARO88 Header:", "  A           ",
                                             "  B           ", "  C           ", "  D           "}},
        {{"+POLY", "10 10", "20 20", "95 10"}, {"", "  POLYGON AREA(S):", "", "   10.000  10.000", "   20.000  20.000"}},
        {{"+PARA", "1x1"}, {"", "  UNION OF SURVEYED PARAMETERS (BOOLEAN .OR.):"}},
        {{"+YEAR", "19x5 1990"}, {}},
        {{" KEY ", "OTHER", " TITL", "Never read"}, {}},
    };
    for (const auto& c : cases) {
        const ParsedCriteria parsed(c.lines);
        ASSERT_TRUE(parsed.failed());
        EXPECT_EQ(parsed.report(), c.report) << parsed.file.error->message;
    }
}

// The largest polygons the results file can record: 999 vertices, or 99 when the polygon crosses
// the 180-degree meridian, where the stored count is negative. The flattened values hold the count
// and then two numbers per vertex, 1 + 2 × 999 = 1999 for the first case.
TEST(ParseCriteria, PolygonsUpToTheResultsFileLimitsLoad) {
    std::vector<std::string> longest = {"+POLY"};
    for (int i = 0; i < 999; ++i) longest.push_back(i % 2 ? "10 10" : "20 20");
    longest.insert(longest.end(), {"99 0", "99 0", " END"});
    const std::vector<std::string> longest_wrapped =
        Concat({{"+POLY"}, Repeated("10 170", 50), Repeated("20 -170", 49), {"99 0", "99 0", " END"}});
    struct Case {
        std::vector<std::string> lines;
        float stored_count;
    };
    const Case cases[] = {{longest, 999.0f}, {longest_wrapped, -99.0f}};
    for (const auto& c : cases) {
        const ParsedCriteria parsed(c.lines);
        ASSERT_FALSE(parsed.failed());
        EXPECT_EQ(parsed.criteria().PolygonCount(), 1);
        EXPECT_EQ(Flat(parsed.criteria().Polygons).front(), c.stored_count);
        EXPECT_EQ(Flat(parsed.criteria().Polygons).size(), 1 + 2 * static_cast<std::size_t>(std::abs(c.stored_count)));
    }
}

// Only a title beginning exactly with the prefix, in the same case and from column 1, sets the
// developer code, and no digits need follow it. Any other title leaves six blanks.
TEST(ParseCriteria, DeveloperPrefixMustMatchExactly) {
    struct Case {
        const char* title;
        const char* code;
    };
    const Case cases[] = {
        {"MOTE Inquiry#1234", "wendly"},
        {"MOTE Inquiry#", "wendly"},
        {"mote inquiry#1234", "      "},
        {"MOTE Inquiry 1234", "      "},
        {" MOTE Inquiry#1234", "      "},
    };
    for (const auto& c : cases) EXPECT_EQ(ParsedCriteria({" TITL", c.title, " END"}).criteria().DeveloperCode, c.code) << c.title;
}

// When the KELD or SURV group carries '+' or '-', identifiers are padded to 8 and sorted by bytes,
// with equal entries kept in order. Sources alone, or a blank flag, stay as read. KELD and SURV
// share the list from its first entry: KELD writes zzz, yyy, xxx, then SURV writes mmm over zzz,
// and the longer count, 3, is sorted to mmm, xxx, yyy.
TEST(ParseCriteria, SortsTheIdentifierListStablyByBytes) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> ids;
    };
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
        const ParsedCriteria parsed(c.lines);
        ASSERT_FALSE(parsed.failed()) << c.name;
        const auto& ids = parsed.criteria().IdList;
        // Only as many leading entries as the case lists are compared.
        EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + c.ids.size()), c.ids) << c.name;
    }
}

// A repeated SOUR or PROJ group adds to its list: three sources, the third at index 2, and two
// project words. A repeated YEAR group replaces the flag and range, yet the report keeps a line
// for each range. A repeated SURV group starts its list again, leaving one excluded identifier,
// while a repeated KELD group adds to its own.
TEST(ParseCriteria, RepeatedGroupsContinueRestartOrReplace) {
    const ParsedCriteria parsed({"+SOUR", "0001 One", "9999", "+SOUR", "0002 Two", "0003 Three", "9999", "+PROJ", "ONE",
                                 "999999999999", "+PROJ", "TWO", "999999999999", "+YEAR", "1980 1985", "-YEAR",
                                 "1990 1995", " END"});
    ASSERT_FALSE(parsed.failed());
    const CriteriaSet& c = parsed.criteria();
    EXPECT_EQ(c.SourceCount, 3);
    EXPECT_EQ(c.IdList[2], "0003    ");
    EXPECT_EQ(c.ProjectWordCount, 2);
    EXPECT_EQ(c.ProjectWords[1], "TWO         ");
    EXPECT_EQ(c.YearFlag, GroupFlag::Exclude);
    EXPECT_EQ(c.YearFrom, 1990);
    EXPECT_EQ(c.YearTo, 1995);
    const auto lines = parsed.report();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  INCLUDE DATA SURVEYED FROM 1980 TO 1985"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  INCLUDE DATA SURVEYED FROM 1990 TO 1995"), lines.end());

    const ParsedCriteria again({"+SURV", "SURV0003", "SURV0002", "SURV0001", "99999999", "-SURV", "SURV0009",
                                "99999999", "+KELD", "K1", "99999999", "+KELD", "K2", "99999999", " END"});
    ASSERT_FALSE(again.failed());
    EXPECT_EQ(again.criteria().SurveyIdFlag, GroupFlag::Exclude);
    EXPECT_EQ(again.criteria().SurveyIdCount, 1);
    EXPECT_EQ(again.criteria().KeldIdCount, 2);
}

// A blank-flagged PARA group still reads its digits, 1 and 3 here, but leaves ParameterMode
// Absent. An unknown data kind is stored as written and classed Other.
TEST(ParseCriteria, ParameterDigitsAndDataKinds) {
    const ParsedCriteria parsed({" PARA", "1 1", " TYPE", "XYZW", " END"});
    ASSERT_FALSE(parsed.failed());
    EXPECT_EQ(parsed.criteria().Parameters, (std::array<std::int16_t, 12>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(parsed.criteria().ParameterMode, GroupFlag::Absent);
    EXPECT_EQ(parsed.criteria().DataKind, "XYZW");
    EXPECT_EQ(parsed.criteria().kind(), KindOfData::Other);
    // The intersection heading and two names, then nothing for the unknown kind.
    EXPECT_EQ(parsed.report(),
              Concat({{"", "  INTERSECTION OF SURVEYED PARAMETERS (BOOLEAN .AND.):", "  Total Field Magnetics",
                       "  d,h,z components"},
                      kClosingLines}));
}

// A flag character other than '+', '-' and a blank, such as '*' or '#', gives Other, and a blank
// gives Absent. The all-zero parameter line still sets Exclude.
TEST(ParseCriteria, GroupFlagsOfEveryCharacter) {
    const ParsedCriteria parsed({"*KELD", "99999999", "#SOUR", "9999", " SURV", "99999999", "-PARA", "000000000000",
                                 " END"});
    ASSERT_FALSE(parsed.failed());
    EXPECT_EQ(parsed.criteria().KeldIdFlag, GroupFlag::Other);
    EXPECT_EQ(parsed.criteria().SourceFlag, GroupFlag::Other);
    EXPECT_EQ(parsed.criteria().SurveyIdFlag, GroupFlag::Absent);
    EXPECT_EQ(parsed.criteria().ParameterMode, GroupFlag::Exclude);
}

// Likely mistakes are read as written (the criteria do not change) and each gives one warning
// naming the file and line; sound files give none.
TEST(ParseCriteria, WarnsOfSilentMistakesAndReadsThemAsWritten) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string warning;  // empty: none
    };
    const std::string at = "criteria file SRCH01.cri line ";
    const Case cases[] = {
        {"near-flat edge", {"+POLY", "50.0 -6", "50.0003 2", "52 2", "99 0", "99 0", " END"},
         at + "2: polygon 1: the edge from 50.0000 -6.0000 to 50.0003 2.0000 rises 0.0005 degree or less: the point "
              "test skips it, so points at latitudes between its ends count as if it were absent; round the "
              "vertices to 3 decimals"},
        {"closing edge near flat", {"+POLY", "50 -6", "52 2", "50.0004 -5", "99 0", "99 0", " END"},
         at + "4: polygon 1: the edge from 50.0004 -5.0000 to 50.0000 -6.0000 rises 0.0005 degree or less: the "
              "point test skips it, so points at latitudes between its ends count as if it were absent; round the "
              "vertices to 3 decimals"},
        {"flat and 0.001 edges are sound", {"+POLY", "50 -6", "50 2", "50.001 3", "52 2", "99 0", "99 0", " END"}, ""},
        {"two vertices", {"+POLY", "50 -6", "52 2", "99 0", "99 0", " END"},
         at + "4: polygon 1 has only 2 vertices: it encloses no area and selects nothing"},
        {"one vertex", {"+POLY", "50 -6", "99 0", "99 0", " END"},
         at + "3: polygon 1 has only 1 vertex: it encloses no area and selects nothing"},
        {"decimal commas", {"+POLY", "54,5 -2,0", "55 -1", "55 0", "99 0", "99 0", " END"},
         at + "2: polygon line '54,5 -2,0' reads as latitude 54.000, longitude 5.000, the rest ignored: are these "
              "decimal commas? Write decimal points"},
        {"comma separators are sound", {"+POLY", "54.5,-2.0", "55.5,2", "56,0", "99 0", "99 0", " END"}, ""},
        {"year line shifted", {"+YEAR", " 1970 1990", " END"},
         at + "2: YEAR range 197 to 199: 197 is no four-digit year (is the line shifted by a column?)"},
        {"two-digit years", {"+YEAR", "  70   90", " END"},
         at + "2: YEAR range 70 to 90: 70 is no four-digit year (is the line shifted by a column?)"},
        {"reversed years", {"+YEAR", "1990 1970", " END"},
         at + "2: YEAR range 1990 to 1970: the lower bound lies above the upper, so no survey is selected"},
        {"blank upper year", {"+YEAR", "1990", " END"},
         at + "2: YEAR range 1990 to 0: the upper bound is blank and reads as 0, so no survey is selected"},
        {"years from 0 are sound", {"+YEAR", "0000 1990", " END"}, ""},
        {"short date", {"+DATE", "19990101  2000101", " END"},
         at + "2: DATE range 19990101 to 2000101: 2000101 is no date YYYYMMDD with a four-digit year (is the line "
              "shifted by a column?)"},
        {"reversed dates", {"+DATE", "20000101 19990101", " END"},
         at + "2: DATE range 20000101 to 19990101: the lower bound lies above the upper, so no survey is selected"},
    };
    for (const auto& c : cases) {
        const ParsedCriteria parsed(c.lines);
        ASSERT_FALSE(parsed.failed()) << c.name << ": " << parsed.file.error->message;
        // Each case yields exactly one warning or none.
        EXPECT_EQ(parsed.file.warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning})
            << c.name;
    }
    // Read as written: the shifted year line still selects 197 to 199.
    const ParsedCriteria shifted({"+YEAR", " 1970 1990", " END"});
    EXPECT_EQ(shifted.criteria().YearFrom, 197);
    EXPECT_EQ(shifted.criteria().YearTo, 199);
}

// A UTF-8 byte-order mark, as Windows editors write it, is skipped; UTF-16 text is refused with a
// message of plain text, with or without its mark.
TEST(ParseCriteria, ByteOrderMarks) {
    // The mark comes before the group line's flag column, and the title group is still read as if
    // the line began at the flag.
    const ParsedCriteria utf8({"\xEF\xBB\xBF TITL", "Marked", " END"});
    ASSERT_FALSE(utf8.failed()) << utf8.file.error->message;
    EXPECT_EQ(utf8.criteria().Title, fixed::A("Marked", 24));
    EXPECT_TRUE(utf8.file.warnings.empty());

    // The lengths are given so the strings keep their zero bytes; built from the literal alone,
    // they would end at the first zero.
    const std::string utf16_text = std::string("\xFF\xFE \0T\0I\0T\0L\0\n\0 \0E\0N\0D\0\n\0", 24);
    const std::string unmarked = std::string(" \0E\0N\0D\0\n\0", 10);
    for (const std::string& text : {utf16_text, unmarked}) {
        const RunContext run = ContextOf("aro001", "SRCH01", 20260704);
        const CriteriaFile file = ParseCriteria(text, run, "SRCH01.cri");
        ASSERT_TRUE(file.error.has_value());
        EXPECT_EQ(file.error->message,
                  "ERROR in criteria file SRCH01.cri line 1: the criteria file is UTF-16 text: save it as ASCII");
    }
}
