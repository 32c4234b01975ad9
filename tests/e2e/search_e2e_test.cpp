// Whole searches on a builder-made inventory, compared file by file with outputs worked out by
// hand: the results file, both search lists, the finish file and the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/e2e/program_runner.h"
#include "tools/lib/inventory_writer.h"

namespace {

using test_support::read_file;

const std::string kData = std::string(TALVEN_TEST_DATA) + "/search/";

class SearchEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const builder::InventoryInput input = builder::ReadInventoryFile(kData + "surveys.txt", builder::Family::Aro);
        builder::BuildOptions options;
        // Blocks lie in the file in another order than the chain's: the walk must follow the chain.
        options.order = builder::FileOrder::Shuffled;
        options.seed = 5;
        options.date_sorted = 20260101;
        builder::WriteInventoryFiles(input, folder.make_folder("inv") + "/", "aro001", options);
        folder.make_folder("work");
    }

    // Runs the search of the criteria file `key`.cri and compares everything it wrote.
    void Search(const std::string& key, const e2e::RunInput& input = {}) {
        SCOPED_TRACE(key);
        folder.write("work/" + key + ".cri", read_file(kData + "inputs/" + key + ".cri"));
        const e2e::Outcome outcome = e2e::Run(folder, "magscan", {"aro001", key, "inv", "work"}, input);
        const std::string expected = kData + "expected/" + key + "/";
        EXPECT_EQ(outcome.window, read_file(expected + "window.txt"));
        for (const std::string& name : {key + ".lsl", key + ".lss", std::string("SEARCH.FIN")})
            EXPECT_EQ(read_file(folder / ("work/" + key + "/" + name)), read_file(expected + name)) << name;
        EXPECT_EQ(read_file(folder / ("work/" + key + ".mgn")), read_file(expected + key + ".mgn"));
        boxes = outcome.errors;
    }

    // A previous search's results file, written by hand, for a subset search to narrow.
    void PreviousResults(const std::string& name) {
        folder.write("work/" + name, read_file(kData + "inputs/" + name));
    }

    test_support::TempFolder folder;
    std::string boxes;  // the message boxes of the last run, one line each
};

// The survey lines of a results file without polygons: between its header and its trailer.
std::vector<std::string> SurveyLines(const std::string& results) {
    std::vector<std::string> lines;
    std::istringstream in(results);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && line != "99999999 99999999") lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(SearchEndToEnd, WithoutCriteriaEverySurveyIsSelected) { Search("ALL01"); }

TEST_F(SearchEndToEnd, IncludeListSkipsAheadThenWordsYearsAndAnalogData) { Search("IDS01"); }

TEST_F(SearchEndToEnd, ExcludedProjectsWordsDigitalDataOfAllParametersAndDates) { Search("EXC01"); }

TEST_F(SearchEndToEnd, TwoAreasOneAcrossTheMeridianThenASubsetOfTheirResults) {
    Search("POLY1");
    Search("SUBS1");
}

TEST_F(SearchEndToEnd, DeveloperRunRestrictedToOneVolume) {
    Search("DEV01", {"YES,NO", "03\n"});
    EXPECT_EQ(boxes,
              "[SAY NO UNLESS YOU WANT TO RESTRICT SEARCH!] Search for VOLDIR?\n"
              "[SAY NO UNLESS YOU ARE DEVELOPING AREA FILES!] Is this an AREAS run?\n"
              "[aro001]    0.1 Megabytes needed to store ASCII AEROMAG data from this SEARCH\n");
}

TEST_F(SearchEndToEnd, NothingFoundEndsWithTheNoDataLine) { Search("NONE1"); }

TEST_F(SearchEndToEnd, SubsetListInAnyOrderEndsWithItsFile) {
    // Listed out of KELD order and without the "99999999" line: every listed block is read once.
    PreviousResults("PREV.mgn");
    Search("SUBS2");
}

TEST_F(SearchEndToEnd, UnreadableListedLocationStopsTheRun) {
    PreviousResults("FAR.mgn");
    folder.write("work/SUBS3.cri", read_file(kData + "inputs/SUBS3.cri"));
    const e2e::Outcome outcome = e2e::Run(folder, "magscan", {"aro001", "SUBS3", "inv", "work"});
    const std::string message = "ERROR, unreadable location in work/FAR.mgn line 3";
    EXPECT_EQ(outcome.window, read_file(kData + "expected/SUBS3/window.txt"));
    EXPECT_EQ(outcome.errors, "[WIERD ERROR!] " + message + "\n");
    EXPECT_EQ(read_file(folder / "work/SUBS3/SEARCH.FIN"), "ERROR " + message + "\n");
}

TEST_F(SearchEndToEnd, ExactMatchUnderAnotherFlagIsRejectedByTheUnionOfParameters) {
    // "*KELD" names AB010002 exactly: the identifier list answers blank, the blank TYPE leaves the
    // verdict blank and the union of the chosen parameters rejects the survey. Every other survey
    // passes the list, so the results are those of the search without criteria but AB010002.
    folder.write("work/STAR1.cri",
                 " KEY\nSTAR1\n TITL\nStar list\n DATA\naro001 End-to-end test surveys\n"
                 "*KELD\nAB010002\n99999999\n*KELD\n99999999\n END\n");
    const e2e::Outcome outcome = e2e::Run(folder, "magscan", {"aro001", "STAR1", "inv", "work"});
    std::vector<std::string> expected = SurveyLines(read_file(kData + "expected/ALL01/ALL01.mgn"));
    ASSERT_EQ(expected.size(), 12u);
    ASSERT_TRUE(expected[1].starts_with("AB010002"));
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(SurveyLines(read_file(folder / "work/STAR1.mgn")), expected) << outcome.errors;
}
