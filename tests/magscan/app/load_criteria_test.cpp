// LoadCriteria, the run's step: the report of the criteria file in the window and both lists, the
// previous search's results file of a SUBS group, and every error ending the run as the caller sees
// it (window lines, box, finish file).
#include "magscan/app/load_criteria.h"

#include <gtest/gtest.h>

#include "magscan/format/captions.h"
#include "tests/magscan/support/criteria_fixture.h"
#include "tests/magscan/support/results_lines.h"

namespace {

// Reads the run's subset list one line on. When no line is left, EXPECT_TRUE marks the test failed
// without ending it, and the caller still compares whatever next_line left in the string.
std::string NextSubsetLine(Run& run) {
    std::string line;
    EXPECT_TRUE(run.SubsetList.next_line(line));
    return line;
}

}  // namespace

// Runs a full criteria file with a SUBS group and checks the state loading leaves behind. The
// title's prefix sets the developer code, the single polygon is stored, the subset list stands at
// its first survey line, and the criteria file is closed again.
TEST(LoadCriteria, ReportGoesAlikeToTheWindowAndBothListsAndTheSubsetListIsPositioned) {
    CriteriaRun load;
    // A header whose polygon count is 0 has no polygon records after it, so the survey line comes
    // straight after the header.
    load.folder.write("PREV01.mgn", FileText({ResultsHeaderLine(0), kFirstSurveyLine}));
    // The '9999' line ends the SOUR list. The '+POLY' group holds three vertices and ends at the
    // two '99 0' lines.
    load.load({" KEY ", "SRCH01", " TITL", "MOTE Inquiry#42 survey", " DATA", "aro001 Aeromagnetic surveys",
               "+SUBS", "PREV01", " TYPE", "DIGI", "-SOUR", "0042 Project Alpha", "9999", "+POLY", "10 -10", "10 10",
               "20 10", "99 0", "99 0", " END"});
    ASSERT_FALSE(load.stopped);
    EXPECT_EQ(load.run.criteria.DeveloperCode, "wendly");
    EXPECT_EQ(load.run.criteria.PolygonCount(), 1);
    EXPECT_EQ(NextSubsetLine(load.run), kFirstSurveyLine);
    EXPECT_FALSE(load.run.criteria_file.is_open());
    // Title 1 line, DATA, SUBS and TYPE 2 each, SOUR 3, POLY 7, END 3.
    ASSERT_EQ(load.window.lines.size(), 20u);
    // The title line joins the title, the banner, the key and the run date. It is the one line the
    // title group reports.
    EXPECT_EQ(load.window.lines[0], " MOTE Inquiry#42 survey    * TALVEN SEARCH *   KEY:SRCH01     2026/07/04");
    // Index 4 is the second of the SUBS group's two lines: the title takes 0, DATA takes 1 and 2,
    // and SUBS's leading blank takes 3.
    EXPECT_EQ(load.window.lines[4], "  SUBSET OF SEARCH: PREV01  ");
    // Both lists receive the same report lines as the window, in the same order.
    EXPECT_EQ(load.complete_list(), load.window.lines);
    EXPECT_EQ(load.concise_list(), load.window.lines);
}

// Each boxed error stops the run with a single stop box. The caption loses the trailing blanks the
// parser keeps: the key case gives 'arg=SRCH01   .cri=srch01' here against 'arg=SRCH01
// .cri=srch01  ' from the parser. The window's last line is the message after one blank.
TEST(LoadCriteria, StopsWithTheMessageAndTheCaptionAsTheBoxShowsIt) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string message;
        std::string caption;  // as the box shows it: without trailing blanks
    };
    const Case cases[] = {
        {"key differs in case", {" KEY ", "srch01", " END"}, "ERROR, Key Mismatch in .cri file",
         "arg=SRCH01   .cri=srch01"},
        {"missing subset file", {"+SUBS", "NOSUCH", " END"}, "ERROR, Unable to open previous Search subset file",
         "SUBDIRECTORIE'S MUST BE THE SAME!"},
        {"selection error", {" ERRO", " END"}, "ERROR IN CRITERIA SELECTION FILE", "RE-DO CRITERIA SELECTION!"},
    };
    // A fresh CriteriaRun per case, so no box or window line carries over from the case before.
    for (const auto& c : cases) {
        CriteriaRun load;
        load.load(c.lines);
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

// The ERRO group needs no END, because it stops the run at once. Its own two lines (a blank, then
// the shorter text) go out before the box's echo of the full message, and none of them enters the
// complete list.
TEST(LoadCriteria, SelectionErrorWritesItsWindowLinesBeforeTheBox) {
    CriteriaRun load;
    load.load({" ERRO"});
    EXPECT_EQ(load.window.lines, (std::vector<std::string>{"", " ERROR IN CRITERIA SELECTION", "",
                                                           " ERROR IN CRITERIA SELECTION FILE"}));
    // The window lines are not part of the report.
    EXPECT_TRUE(load.complete_list().empty());
}

// A group name outside the known set ends the run with one window line and no box, yet the finish
// file is still written. Columns 2-5 are shown as read: ' end' is four characters, so the name
// reads 'end ' with a padding blank, and the empty line after the title reads as four blanks.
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
        // The finish file is written only once a folder and a name are set, so both are given
        // here. In the check below, substr(1) drops the window's leading blank: the finish line is
        // 'ERROR ' plus the message and a newline.
        load.run.box.set_search_folder(load.folder.at(""));
        load.run.box.set_finish_name("SEARCH.FIN");
        load.load(c.lines);
        EXPECT_TRUE(load.stopped);
        EXPECT_TRUE(load.dialogs.boxes.empty());
        EXPECT_EQ(load.window.lines, c.window);
        // The caller still learns that the run failed.
        EXPECT_EQ(load.folder.read("SEARCH.FIN"), "ERROR " + c.window.back().substr(1) + "\n");
    }
}

// A damaged previous results file stops the run with the criteria error caption. The message names
// both the results file and the criteria file, and the SUBS group's report lines are already out
// by then.
TEST(LoadCriteria, ADamagedSubsetFileIsAnErrorNamingItAndTheCriteriaFile) {
    struct Case {
        const char* name;
        std::string previous_results;
        std::string expected;
    };
    // In the second case, the header promises 2 polygons but the file ends after three polygon
    // records. In the third, 'PREVIOUS SEARCH' padded to 24 columns plus ' PREV01  ' fills 33
    // columns, so '***' sits in columns 34-36, where the count is read.
    const Case cases[] = {
        {"empty subset file", "", "ends before its first survey line"},
        {"subset file ending in its polygons",
         FileText({ResultsHeaderLine(2), PolygonRecord(1, 2, 1), PolygonRecord(1, 2, 2), PolygonRecord(2, 3, 1)}),
         "ends before its first survey line"},
        {"subset polygon count unreadable", fixed::A("PREVIOUS SEARCH", 24) + " PREV01  ***\n",
         "holds no number in columns 34-36 of line 1"},
    };
    for (const auto& c : cases) {
        CriteriaRun load;
        load.folder.write("PREV01.mgn", c.previous_results);
        load.load({"+SUBS", "PREV01", " END"});
        EXPECT_TRUE(load.stopped) << c.name;
        ASSERT_EQ(load.dialogs.boxes.size(), 1u) << c.name;
        const auto& box = load.dialogs.boxes[0];
        EXPECT_EQ(box.caption, kCriteriaErrorCaption) << c.name;
        EXPECT_EQ(box.text, "ERROR, previous Search subset file " + load.folder.at("PREV01.mgn") +
                                " (SUBS group of criteria file " + load.criteria_path() + ") " + c.expected)
            << c.name;
        // The SUBS group's report line came before the error.
        EXPECT_EQ(load.complete_list(), (std::vector<std::string>{"", "  SUBSET OF SEARCH: PREV01  "})) << c.name;
    }
}

// Opening the subset file skips its header and every polygon record, so the first read is the
// first survey line. In the second case polygon 1 has 3 records and polygon 2, marked wrapped by
// its count of -4, has 4, so 7 are skipped. A header count of -1 still leads past the one
// polygon's two records. The name is cut at its first blank, so 'ab cdefg' opens ab.mgn.
TEST(LoadCriteria, PositionsTheSubsetListAtItsFirstSurveyLine) {
    struct Case {
        const char* name;
        const char* subset_line;
        const char* file;
        std::vector<std::string> content;
    };
    const Case cases[] = {
        {"no polygons", "PREV01", "PREV01.mgn", {ResultsHeaderLine(0), kFirstSurveyLine}},
        {"two polygons, one wrapped", "PREV01", "PREV01.mgn",
         {ResultsHeaderLine(2), PolygonRecord(1, 3, 1), PolygonRecord(1, 3, 2), PolygonRecord(1, 3, 3),
          PolygonRecord(2, -4, 1), PolygonRecord(2, -4, 2), PolygonRecord(2, -4, 3), PolygonRecord(2, -4, 4),
          kFirstSurveyLine}},
        {"negative polygon count", "PREV01", "PREV01.mgn",
         {ResultsHeaderLine(-1), PolygonRecord(1, 2, 1), PolygonRecord(1, 2, 2), kFirstSurveyLine}},
        {"name up to its first blank", "ab cdefg", "ab.mgn", {ResultsHeaderLine(0), kFirstSurveyLine}},
    };
    for (const auto& c : cases) {
        CriteriaRun load;
        load.folder.write(c.file, FileText(c.content));
        load.load({" SUBS", c.subset_line, " END"});
        ASSERT_FALSE(load.stopped) << c.name;
        // A blank flag leaves SubsetFlag Absent, yet the file is opened and positioned all the
        // same.
        EXPECT_EQ(load.run.criteria.SubsetFlag, GroupFlag::Absent) << c.name;
        EXPECT_EQ(NextSubsetLine(load.run), kFirstSurveyLine) << c.name;
    }
}
