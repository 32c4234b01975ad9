// The area tool's readable input and the area definition lines it makes of it.
#include "tools/lib/area_text.h"

#include <gtest/gtest.h>

#include "tests/magscan/support/polygon_values.h"

#include <sstream>
#include <string>
#include <vector>

#include "magscan/app/areas_run.h"
#include "magscan/app/run.h"
#include "magscan/format/fixed_format.h"
#include "tests/magscan/support/fake_platform.h"
#include "tests/support/temp_folder.h"

namespace {

// Parses text as if read from areas.txt against the data base code data_base, then returns the
// definition lines written for it.
std::vector<std::string> DefinitionLines(const std::string& text, const std::string& data_base = "aro001") {
    std::istringstream in(text);
    return area_tool::AreaDefinitionLines(area_tool::ReadAreaText(in, "areas.txt", data_base));
}

// Returns the message of the InputError that ReadAreaText throws, or "no error" when the text is
// accepted, so each case compares one string.
std::string ErrorOf(const std::string& text) {
    std::istringstream in(text);
    try {
        area_tool::ReadAreaText(in, "areas.txt", "aro001");
    } catch (const area_tool::InputError& error) {
        return error.what();
    }
    return "no error";
}

TEST(AreaText, WritesHeaderAndVertexLinesOfEachArea) {
    // The reader has to accept all of the following: CRLF and LF endings, a # comment, blank
    // lines, leading spaces, a comma or tab between the coordinates, a leading plus sign, and an
    // upper-case key, which is written in lower case. Each header holds the key, the note padded
    // to eight characters, and the vertex count right-aligned to 20 characters. Coordinates get
    // three decimals, so -10.0006 becomes -10.001.
    const std::string text =
        "# two areas\r\n"
        "AREA ARO00101 North\r\n"
        "  57 1\r\n"
        "57, 3.5\r\n"
        "+59.5 3.5\r\n"
        "59.5\t1\r\n"
        "END\r\n"
        "\n"
        "AREA aro00102\n-10.0006 -20\n-10 -15\n-5 -15\nEND\n";
    EXPECT_EQ(DefinitionLines(text), (std::vector<std::string>{"aro00101 North     4", " 57.000   1.000", " 57.000   3.500",
                                                               " 59.500   3.500", " 59.500   1.000",
                                                               "aro00102           3", "-10.001 -20.000",
                                                               "-10.000 -15.000", " -5.000 -15.000"}));
}

// An area crossing 180 gets a negated vertex count and its longitudes in 0..360, so -170 becomes
// 190. One lying wholly west of 180 but given in 0..360 is brought back to -180..180, so 200
// becomes -160, and it keeps a positive count.
TEST(AreaText, GivesEachAreaTheFormOfItsSide) {
    struct Case {
        const char* name;
        std::string vertices;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"across the 180-degree meridian, given in -180..180",
         "10 170\n10 -170\n15 -170\n15 170\n",
         {"aro00101          -4", " 10.000 170.000", " 10.000 190.000", " 15.000 190.000", " 15.000 170.000"}},
        {"across the 180-degree meridian, given in 0..360",
         "10 170\n10 190\n15 190\n",
         {"aro00101          -3", " 10.000 170.000", " 10.000 190.000", " 15.000 190.000"}},
        {"west of the meridian, given in 0..360", "10 200\n10 210\n15 210\n",
         {"aro00101           3", " 10.000-160.000", " 10.000-150.000", " 15.000-150.000"}},
        {"across the 0-degree meridian", "10 -5\n10 5\n15 5\n",
         {"aro00101           3", " 10.000  -5.000", " 10.000   5.000", " 15.000   5.000"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefinitionLines("AREA aro00101\n" + c.vertices + "END\n"), c.lines) << c.name;
}

TEST(AreaText, AQuestionMarkInTheKeyStandsForABlank) {
    EXPECT_EQ(DefinitionLines("AREA aro1??01\n1 1\n1 2\n2 2\nEND\n", "aro1")[0], "aro1  01           3");
}

TEST(AreaText, MalformedInputNamesTheFileAndLine) {
    const std::string square = "1 1\n1 2\n2 2\n";
    std::string many_wrapped = "AREA aro00101\n";
    for (int k = 0; k < 100; ++k) many_wrapped += std::to_string(k * 0.1) + (k < 50 ? " 179\n" : " -179\n");
    many_wrapped += "END\n";
    std::string too_many = "AREA aro00101\n";
    for (int k = 0; k < 1000; ++k) too_many += std::to_string(k * 0.01) + (k % 2 ? " 1\n" : " 2\n");
    too_many += "END\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1 1\n", "areas.txt:1: '1 1' outside an area (an area begins with AREA)"},
        {"AREA\n", "areas.txt:1: AREA needs the area key"},
        {"AREA aro0010123\n", "areas.txt:1: area key 'aro0010123' is longer than 8 characters"},
        {"AREA aro00201\n", "areas.txt:1: area key 'aro00201' does not begin with the data base code 'aro001'"},
        {"AREA aro00101 a-long-note\n", "areas.txt:1: comment 'a-long-note' is longer than 8 characters"},
        {"AREA aro00101\n1 1\nAREA aro00102\n", "areas.txt:3: AREA inside area aro00101 (END missing)"},
        {"AREA aro00101\n1 1\n", "areas.txt:2: the input ends inside area aro00101 (END missing)"},
        {"END\n", "areas.txt:1: END outside an area"},
        {"AREA aro00101\n" + square + "END now\n", "areas.txt:5: END takes nothing after it"},
        {"AREA aro00101\n1 1\n1 2\nEND\n", "areas.txt:4: area aro00101 needs at least 3 vertices"},
        {"AREA aro00101\n1 1 1\n", "areas.txt:2: a vertex line holds latitude and longitude, not '1 1 1'"},
        {"AREA aro00101\n1 x\n", "areas.txt:2: 'x' is no number of degrees"},
        {"AREA aro00101\nnan 1\n", "areas.txt:2: 'nan' is no number of degrees"},
        {"AREA aro00101\n90.5 1\n", "areas.txt:2: latitude 90.500 lies beyond +-90"},
        {"AREA aro00101\n1 -180.25\n", "areas.txt:2: longitude -180.250 lies outside -180..360"},
        {"AREA aro00101\n" + square + "END\nAREA ARO00101\n",
         "areas.txt:6: area aro00101 is defined twice (first on line 1)"},
        {many_wrapped, "areas.txt:102: area aro00101 crosses the 180-degree meridian and has more than 99 vertices"},
        {too_many, "areas.txt:1002: area aro00101 has more than 999 vertices"},
    };
    // Only the first 40 characters label a failure, since the long cases run to thousands of
    // characters.
    for (const auto& [text, message] : cases) EXPECT_EQ(ErrorOf(text), message) << text.substr(0, 40);
}

// What the tool writes is what an AREAS run reads.
TEST(AreaText, TheAreasRunLoadsWhatTheToolWrites) {
    test_support::TempFolder folder;
    std::string arf;
    for (const std::string& line :
         DefinitionLines("AREA aro00101\n1 1\n1 2\n2 2\nEND\nAREA aro00102\n10 170\n10 -170\n15 -175.5\nEND\n"))
        arf.append(line).append("\n");
    // The tool's lines are saved as the aro001.arf file that the AREAS run reads for data base
    // aro001.
    folder.write("aro001.arf", arf);

    FakeWindow window;
    FakeDialogs dialogs;
    ::Run run(window, dialogs);
    run.ctx.DataBase = "aro001";
    run.ctx.SearchKey = "ARO00102";
    run.ctx.SearchKeyLength = 8;
    // Both paths point at the temporary folder, so the .arf file is read from it and the .are file
    // is written into it.
    run.ctx.PathInv = run.ctx.PathWork = folder.at("");
    run.header.DateSorted = 20260101;
    std::string key;
    ReadAreaDefinition(run, key, run.criteria.PolygonFlag);
    run.results_file.close();
    // Search key ARO00102 selects the second area. It comes back with the count -3 and with -170
    // and -175.5 turned into 190 and 184.5.
    EXPECT_EQ(Flat(run.criteria.Polygons), (std::vector<float>{-3, 10, 170, 10, 190, 15, 184.5f}));
    // The written area's header holds the key in lower case, the DateSorted set above, and the
    // count.
    EXPECT_EQ(folder.read("ARO00102.are"),
              "aro00102 20260101 -3\n 10.000 170.000\n 10.000 190.000\n 15.000 184.500\n");
}

}  // namespace
