// The finish file and the search lists' summaries read back, from the layouts the search writes.
#include "suite/search_outputs.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace {

TEST(FinishFile, BothEndingsAndWhatIsNeither) {
    struct Case {
        std::string line;
        std::optional<suite::Ending> ending;
        std::string message;
    };
    // The message is the text after the first six characters (the keyword padded to six), with
    // only the final line end removed. Leading spaces, a trailing space and an inner "\r\n" all
    // stay. A bare "END", an empty file and an unknown keyword give no finish at all.
    const std::vector<Case> cases = {
        {"END      0.1 Megabytes needed to store ASCII AEROMAG data from this SEARCH \n", suite::Ending::End,
         "   0.1 Megabytes needed to store ASCII AEROMAG data from this SEARCH "},
        {"END   No data with these criteria found\r\n", suite::Ending::End, "No data with these criteria found"},
        {"ERROR Sorry, I did not find the Inventory:\r\ninv/aro001.inv\n", suite::Ending::Error,
         "Sorry, I did not find the Inventory:\r\ninv/aro001.inv"},
        {"END", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"DONE  ok", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh folder per case ensures no earlier case's SEARCH.FIN can be read instead.
        test_support::TempFolder folder;
        const auto finish = suite::ReadFinishFile(folder.write("SEARCH.FIN", c.line));
        ASSERT_EQ(finish.has_value(), c.ending.has_value());
        if (!finish) continue;
        EXPECT_EQ(finish->ending, *c.ending);
        EXPECT_EQ(finish->message, c.message);
    }
    // A file that cannot be opened also gives an empty optional rather than an exception.
    EXPECT_FALSE(suite::ReadFinishFile("/nonexistent/SEARCH.FIN"));
}

// This heading starts every list text below. It takes nine lines, so the reader must pass over its
// title, polygon coordinates, asterisk rule and summary heading before the tables, and line
// numbers in errors count these lines too.
constexpr const char* kReport =
    " Digital total field       * TALVEN SEARCH *   KEY:DOCS01     2026/01/15\n"
    "\n"
    "  POLYGON AREA(S):\n"
    "\n"
    "   54.000  -2.000\n"
    "  *****************************************\n"
    "\n"
    "\n"
    "                         Geophysical data summary in nautical miles\n";

TEST(SearchLists, SurveysAndProjectsWithTheirMiles) {
    // In the complete list, each project has a name line, a column heading, a dashed rule, one
    // line per survey, another rule and a totals line. A final rule and the Grand Totals line
    // follow all projects.
    const std::string complete = std::string(kReport) +
        "\n"
        "                                Fiji Plateau   \n"
        "KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs\n"
        "--------------------------------------------------------------------------------\n"
        "FJ010001 FJ-86         300      300        0        0        0       0       150\n"
        "FJ010002 FJ 87 B        12       11        1        2        3       4         5\n"
        "--------------------------------------------------------------------------------\n"
        "totals          2      312      311        1        2        3       4       155\n"
        "\n"
        "                                North Sea      \n"
        "KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs\n"
        "--------------------------------------------------------------------------------\n"
        "NS010001 NS-81A        360      360      240        0      360       0       360\n"
        "--------------------------------------------------------------------------------\n"
        "totals          1      360      360      240        0      360       0       360\n"
        "\n"
        "--------------------------------------------------------------------------------\n"
        "Grand Totals    3      672      671      241        2      363       4       515\n"
        "\n"
        "\n"
        "    0.1 Megabytes needed to store ASCII AEROMAG data from this SEARCH \n";
    const std::string concise = std::string(kReport) +
        "Project ID  Surveys      Nav  Tot Fld    x,y,z   d,h,z   Res Fld  Radio dig recs\n"
        "--------------------------------------------------------------------------------\n"
        "Fiji Plateau      2      312      311        1        2        3      4      155\n"
        "North Sea         1      360      360      240        0      360      0      360\n"
        "--------------------------------------------------------------------------------\n"
        "Grand Totals      3      672      671      241        2      363      4      515\n"
        "\n"
        "\n"
        "    0.1 Megabytes needed to store ASCII AEROMAG data from this SEARCH \n";
    // The complete list is passed first and the concise list second.
    const suite::ListSummary summary = suite::ReadListSummary(complete, concise);
    ASSERT_EQ(summary.surveys.size(), 3u);
    // The project comes from the name line above the survey's table, without its trailing spaces.
    EXPECT_EQ(summary.surveys[1].project, "Fiji Plateau");
    EXPECT_EQ(summary.surveys[1].keld, "FJ010002");
    // The survey identifier "FJ 87 B" contains spaces, so the line cannot simply be split at
    // spaces.
    EXPECT_EQ(summary.surveys[1].survey_id, "FJ 87 B");
    // Miles holds the six columns from Nav to Radio, in order. The digital records are kept apart.
    EXPECT_EQ(summary.surveys[1].miles, (suite::Miles{12, 11, 1, 2, 3, 4}));
    EXPECT_EQ(summary.surveys[1].digital_records, 5);
    EXPECT_EQ(summary.surveys[2].project, "North Sea");
    EXPECT_EQ(summary.surveys[2].miles, (suite::Miles{360, 360, 240, 0, 360, 0}));
    ASSERT_EQ(summary.projects.size(), 2u);
    EXPECT_EQ(summary.projects[0].project, "Fiji Plateau");
    EXPECT_EQ(summary.projects[0].surveys, 2);
    EXPECT_EQ(summary.projects[0].miles, (suite::Miles{312, 311, 1, 2, 3, 4}));
    EXPECT_EQ(summary.projects[0].digital_records, 155);
    ASSERT_TRUE(summary.grand);
    EXPECT_EQ(summary.grand->surveys, 3);
    // Index 4 is the fifth mileage column, Res Fld, which is 363 in the Grand Totals line.
    EXPECT_EQ(summary.grand->miles[4], 363);
    EXPECT_EQ(summary.grand->digital_records, 515);
    // last_line is the last non-empty line, without its leading and trailing spaces.
    EXPECT_EQ(summary.last_line, "0.1 Megabytes needed to store ASCII AEROMAG data from this SEARCH");
}

TEST(SearchLists, NoDataAndBrokenLines) {
    const std::string no_data = std::string(kReport) +
        "Project ID  Surveys      Nav  Tot Fld    x,y,z   d,h,z   Res Fld  Radio dig recs\n"
        "--------------------------------------------------------------------------------\n"
        " No data with these criteria found\n";
    // With no data, the complete list has only the message after the heading, and the concise list
    // has its column heading and rule before the message.
    const auto summary = suite::ReadListSummary(std::string(kReport) + " No data with these criteria found\n", no_data);
    EXPECT_TRUE(summary.surveys.empty());
    EXPECT_TRUE(summary.projects.empty());
    // No Grand Totals line leaves grand empty.
    EXPECT_FALSE(summary.grand);
    EXPECT_EQ(summary.last_line, "No data with these criteria found");

    const std::string broken = std::string(kReport) +
        "Project ID  Surveys      Nav  Tot Fld    x,y,z   d,h,z   Res Fld  Radio dig recs\n"
        "--------------------------------------------------------------------------------\n"
        "North Sea         1      3x0      360      240        0      360      0      360\n";
    // A field that is not a number throws, naming the list, the line and the columns, all counted
    // from 1. The nine heading lines, the column heading and the rule put the North Sea line at
    // 12. "North Sea" plus nine spaces ends at column 18 and "1" sits at 19, so the Nav field
    // "3x0" lies within columns 20-28.
    try {
        suite::ReadListSummary("", broken);
        FAIL() << "a broken line was read";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "concise list line 12: no number in columns 20-28");
    }
}

}  // namespace
