/*
 * Tests the end of a search: the results file's header and polygon records, the project summary
 * sent to the window and both lists with its storage-size message, and the trailer that closes the
 * results file. The fixture builds a Run on a fake window and fake dialogs, sets its key and data
 * base, and creates the three output files in a temporary folder. Tests that count surveys open a
 * codes file first, then call write_headings, account for each survey and end with FinishWithData
 * or FinishWithoutData. close_all must run before the files are read back line by line.
 */
#include "magscan/inventory/search_summary.h"

#include <gtest/gtest.h>

#include "tests/magscan/support/polygon_values.h"

#include <sstream>

#include "magscan/app/run.h"
#include "magscan/app/search_ending.h"
#include "tests/magscan/support/fake_platform.h"
#include "tests/support/temp_folder.h"

namespace {

// 80 hyphens, the rule drawn under the column headings and above the totals.
const std::string kHyphens(80, '-');

class SummaryTest : public ::testing::Test {
protected:
    // Key and data base are stored blank-padded; the header line in the first test shows how they
    // are written out.
    SummaryTest() : run(window, dialogs) {
        run.ctx.DataBase = "aro   ";
        run.ctx.SearchKey = "KEY1    ";
        run.ctx.SearchKeyLength = 4;
        run.ctx.RunDate = 20260704;
        run.complete_list.create(folder.at("") + "k.lsl");
        run.concise_list.create(folder.at("") + "k.lss");
        run.results_file.create(folder.at("") + "k.mgn");
    }
    // The codes file names projects by their first four characters. A ZZZZ line supplies the name
    // for any project it does not list, as XY99 shows in the totals test.
    void use_codes(const std::string& content) {
        folder.write("aro.cod", content);
        run.codes_file.open(folder.at("") + "aro.cod");
    }
    // The results and list files are read back from disk, so they are closed first to flush what
    // was written.
    void close_all() {
        run.complete_list.close();
        run.concise_list.close();
        run.results_file.close();
    }
    // Splits a file on newlines; the final newline adds no empty entry.
    std::vector<std::string> lines_of(const std::string& name) {
        std::vector<std::string> lines;
        std::istringstream in(folder.read(name));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> complete() { return lines_of("k.lsl"); }
    std::vector<std::string> concise() { return lines_of("k.lss"); }
    std::vector<std::string> results() { return lines_of("k.mgn"); }

    test_support::TempFolder folder;
    FakeWindow window;
    FakeDialogs dialogs;
    ::Run run;
};

SurveyMileages Values(std::array<float, 6> miles, std::int32_t records) { return SurveyMileages{miles, records}; }

}  // namespace

// The header carries the title, the key, the polygon count, the twelve parameter digits run
// together, the run date, the data kind and the data base. Each polygon record holds latitude,
// longitude, polygon number, signed vertex count and vertex number. A negative count, -4 here,
// marks a polygon crossing the 180-degree meridian, and its longitudes of 190 are kept as given.
TEST_F(SummaryTest, HeaderAndPolygonRecordsOfTheResultsFile) {
    run.criteria.Title = "NORTH SHELF             ";
    run.criteria.Parameters = {1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1};
    run.criteria.DataKind = "INCL";
    // Flattened as a count followed by latitude/longitude pairs: 3 and three pairs, then -4 and
    // four pairs.
    run.criteria.Polygons = Polygons({3.0f, 45.125f, -63.5f, 46.0f, -63.5f, 46.0f, -62.0f,
                                      -4.0f, 10.0f, 170.0f, 10.0f, 190.0f, 20.0f, 190.0f, 20.0f, 170.0f});
    WriteResultsFraming(run);
    close_all();
    const std::vector<std::string> expected = {
        "NORTH SHELF              KEY1      2 101110000001 20260704 INCL aro   ",
        " 45.125 -63.500  1  3  1",
        " 46.000 -63.500  1  3  2",
        " 46.000 -62.000  1  3  3",
        " 10.000 170.000  2 -4  1",
        " 10.000 190.000  2 -4  2",
        " 20.000 190.000  2 -4  3",
        " 20.000 170.000  2 -4  4",
    };
    EXPECT_EQ(results(), expected);
}

// Surveys are grouped while the project code stays the same, so AB01 forms two groups with XY99
// between them. Values are summed before rounding: Nav 812 + 10.5 = 822.5 prints as 823, and the
// grand total 822.5 + 1 + 2 = 825.5 prints as 826. AB010002's own row shows 10.5 as 11 and -2.5 as
// -3.
TEST_F(SummaryTest, ProjectsTotalsAndSizeInAllThreeOutputs) {
    use_codes("AB01 Arctic Basin   \nCD02 Cape Shelf\nZZZZ Other projects\n");
    run.summary.write_headings();
    run.summary.account("AB010001", "SURV1   ", Values({812.0f, 812.0f, 812.0f, 0.0f, 812.0f, 0.0f}, 4210));
    run.summary.account("AB010002", "SURV2   ", Values({10.5f, 2.5f, -2.5f, 0.4f, 0.0f, 3.0f}, 90));
    run.summary.account("XY990001", "SURV3   ", Values({1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 7));
    run.summary.account("AB010003", "SURV4   ", Values({2.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 3));
    const std::string message = FinishWithData(run);
    close_all();

    // 4310 digital records at 100 bytes each.
    const std::string size = "   0.4 Megabytes needed to store ASCII AEROMAG data from this SEARCH ";
    EXPECT_EQ(message, size);
    const std::string title = std::string(25, ' ') + "Geophysical data summary in nautical miles";
    // Concise and window rows give the project name padded to 15, the survey count and the group
    // totals; the window adds a leading blank to each line.
    const std::string ab1 = "Arctic Basin      2      823      815      810        0      812      3     4300";
    const std::string zz = "Other projects    1        1        0        0        0        0      0        7";
    const std::string ab2 = "Arctic Basin      1        2        2        0        0        0      0        3";
    const std::string grand = "    4      826      817      810        0      812      3     4310";
    const std::vector<std::string> window_expected = {
        "", title, " Project ID  Surveys      Nav  Tot Fld    x,y,z   d,h,z   Res Fld  Radio dig recs", kHyphens,
        " " + ab1, " " + zz, " " + ab2, kHyphens, " Grand Totals  " + grand, "", "", " " + size,
    };
    EXPECT_EQ(window.lines, window_expected);
    const std::vector<std::string> concise_expected = {
        "", title, "Project ID  Surveys      Nav  Tot Fld    x,y,z   d,h,z   Res Fld  Radio dig recs", kHyphens,
        ab1, zz, ab2, kHyphens, "Grand Totals  " + grand, "", "", " " + size,
    };
    EXPECT_EQ(concise(), concise_expected);
    // For each group, the complete list adds the project name at column 33, the column headings,
    // and a row per survey before the group's totals.
    const std::string columns = "KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs";
    const std::vector<std::string> complete_expected = {
        "", title,
        "", std::string(32, ' ') + "Arctic Basin   ", columns, kHyphens,
        "AB010001 SURV1         812      812      812        0      812       0      4210",
        "AB010002 SURV2          11        3       -3        0        0       3        90",
        kHyphens, "totals          2      823      815      810        0      812       3      4300",
        "", std::string(32, ' ') + "Other projects ", columns, kHyphens,
        "XY990001 SURV3           1        0        0        0        0       0         7",
        kHyphens, "totals          1        1        0        0        0        0       0         7",
        "", std::string(32, ' ') + "Arctic Basin   ", columns, kHyphens,
        "AB010003 SURV4           2        2        0        0        0       0         3",
        kHyphens, "totals          1        2        2        0        0        0       0         3",
        "", kHyphens, "Grand Totals    4      826      817      810        0      812       3      4310", "", "",
        " " + size,
    };
    EXPECT_EQ(complete(), complete_expected);
}

// Megabytes are records times 100 bytes over 1,000,000. Here 12345679 records make 1234.5679,
// shown as 1234.6 in a six-character field.
TEST_F(SummaryTest, SizeMessageOfLargeSearches) {
    use_codes("ZZZZ Unlisted\n");
    run.summary.write_headings();
    run.summary.account("AB010001", "S", Values({}, 12345678));
    run.summary.account("AB010002", "S", Values({}, 1));
    EXPECT_EQ(FinishWithData(run), "1234.6 Megabytes needed to store ASCII AEROMAG data from this SEARCH ");
}

// 123456789 records make 12345.7 megabytes. That is seven characters, which overflows the
// six-character field, so it prints as asterisks.
TEST_F(SummaryTest, SizeTooWideForItsFieldShowsAsterisks) {
    use_codes("ZZZZ Unlisted\n");
    run.summary.write_headings();
    run.summary.account("AB010001", "S", Values({}, 123456789));
    EXPECT_EQ(FinishWithData(run), "****** Megabytes needed to store ASCII AEROMAG data from this SEARCH ");
}

TEST_F(SummaryTest, CodesFileWithoutEndLineNamesWithBlanks) {
    use_codes("AB01 Arctic Basin\n");
    run.summary.write_headings();
    run.summary.account("CD020001", "S", Values({}, 0));
    run.summary.account("AB010001", "S", Values({}, 0));
    FinishWithData(run);
    close_all();
    const auto lines = concise();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[4].substr(0, 15), std::string(15, ' '));
    EXPECT_EQ(lines[5].substr(0, 15), "Arctic Basin   ");
}

// The trailer is the 99999999 pair, followed by a line that writes the area box twice with two
// zero fields between.
TEST_F(SummaryTest, TrailerCarriesBothBoxes) {
    use_codes("ZZZZ Unlisted\n");
    run.criteria.AreaBox = {45.5f, 40.0f, -70.25f, -60.0f, false};
    run.summary.write_headings();
    run.summary.account("AB010001", "S", Values({}, 5));
    FinishWithData(run);
    close_all();
    const auto lines = results();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "99999999 99999999");
    EXPECT_EQ(lines[1], " 45.500 40.000 -70.250 -60.000    0    0 45.500 40.000 -70.250 -60.000");
}

// With no data, the message ends all three outputs, and the trailer writes the box with the values
// the criteria held.
TEST_F(SummaryTest, NoDataEndingKeepsTheBoxesAsTheyStand) {
    run.summary.write_headings();
    FinishWithoutData(run);
    close_all();
    EXPECT_EQ(window.lines.back(), " No data with these criteria found");
    EXPECT_EQ(concise().back(), " No data with these criteria found");
    EXPECT_EQ(complete().back(), " No data with these criteria found");
    const std::vector<std::string> expected = {
        "99999999 99999999", "-99.000 99.000   0.000   0.000    0    0-99.000 99.000   0.000   0.000"};
    EXPECT_EQ(results(), expected);
}

// An areas run writes no trailer. Since WriteResultsFraming is not called here, the results file
// stays empty.
TEST_F(SummaryTest, AreasRunWritesNoTrailerAfterData) {
    use_codes("ZZZZ Unlisted\n");
    run.AreasRun = true;
    run.summary.write_headings();
    run.summary.account("AB010001", "S", Values({}, 5));
    FinishWithData(run);
    close_all();
    EXPECT_TRUE(results().empty());
}
