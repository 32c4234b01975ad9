// Predefined areas end to end: AREAS runs that build area files, polygon searches that walk them
// (or fall back to the whole inventory), the AREAS run's errors, and the area_builder program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "magscan/areas/area_lines.h"
#include "magscan/format/fixed_format.h"
#include "tests/e2e/program_runner.h"
#include "tools/lib/inventory_text.h"
#include "tools/lib/inventory_writer.h"

namespace {

using test_support::TempFolder;
using test_support::read_file;
using Lines = std::vector<std::string>;

// The date the built inventory carries. Area files built from it repeat the date in their header,
// and a different date makes an area file stale.
constexpr std::int32_t kDateSorted = 20251231;

// Builds one survey block of inventory text. The IDENT is the key from its fifth character on, so
// AB120001 gives 0001.
std::string Survey(const std::string& keld, const Lines& points) {
    std::string text = "SURVEY " + keld + "\nIDENT  " + keld.substr(4) +
                       "\nADDED  19950412\nAVAIL  22000\nVOLUME 0101\nFILE   " + keld + "\nYEARS  1981 1982\n";
    for (const auto& point : points) text.append("POINT  ").append(point).append("\n");
    return text + "END\n";
}

// By input index: 0 and 3 lie inside the search polygon, 0, 1 and 3 inside the second area, 2
// outside every area, 4 across the 180-degree meridian inside the third.
const std::string kInventory =
    "PROJECT AB12 Area tests\n" +
    Survey("AB120001", {"55.0 2.0 022000 1", "55.0 3.0 022000 10", "55.1 3.0 022000 20"}) +
    Survey("AB120002", {"58.5 8.0 022000 1", "58.5 9.0 022000 10"}) +
    Survey("AB120003", {"-30.0 -60.0 022000 1", "-30.0 -59.0 022000 10"}) +
    Survey("AB120004", {"56.0 4.0 022000 1", "56.0 5.0 022000 10", "56.2 5.0 022000 20"}) +
    Survey("AB120005", {"-15.0 179.5 022000 1", "-15.0 -179.5 022000 10"});

// Expected area-file lines use the same vertex formatting as the definitions, so the texts compare
// exactly.
std::string Vertex(float lat, float lon) { return AreaVertexLine({lat, lon}); }

// Four areas: a small empty one, the North Sea, one across the 180-degree meridian, and the North
// Sea's key once more with other vertices (never used: the first occurrence counts).
const Lines kAreaDefinitions = {
    AreaDefinitionHeaderLine("aro00101", " empty", 4), Vertex(10, 10), Vertex(10, 15), Vertex(15, 15), Vertex(15, 10),
    AreaDefinitionHeaderLine("aro00102", " north", 4), Vertex(50, 0), Vertex(50, 10), Vertex(60, 10), Vertex(60, 0),
    AreaDefinitionHeaderLine("aro00103", " fiji", -4), Vertex(-20, 170), Vertex(-20, 190), Vertex(-10, 190),
    Vertex(-10, 170),
    AreaDefinitionHeaderLine("aro00102", " again", 4), Vertex(55, 0), Vertex(55, 10), Vertex(60, 10), Vertex(60, 0)};

// The MOTE Inquiry#area file title marks these criteria as an AREAS run, and the DATA line names
// the data base aro001. The polygon search below has no such title.
const std::string kAreasCriteria = " TITL\nMOTE Inquiry#area file\n DATA\naro001 Area tests\n END\n";

// A polygon inside the second area holding the first and fourth surveys.
const std::string kPolygonCriteria =
    " TITL\nArea search\n DATA\naro001 Area tests\n+POLY\n54.5 1.5\n54.5 5.5\n57.0 5.5\n57.0 1.5\n99 0\n99 0\n END\n";

std::string Text(const Lines& lines) { return e2e::Text(lines); }

// An inventory folder inv/ and a work folder work/; runs use relative folder arguments.
struct AreaFolders {
    TempFolder root;
    builder::InventoryPlan plan;

    // Each instance gets fresh temporary folders: the inventory is built with the fixed date, and
    // the area definitions are written beside it.
    AreaFolders() {
        root.make_folder("work");
        root.make_folder("inv");
        std::istringstream in(kInventory);
        const auto input = builder::ReadInventoryText(in, "inventory.txt", builder::Family::Aro);
        builder::BuildOptions options;
        options.date_sorted = kDateSorted;
        // The plan keeps each survey block's location, which location() formats as the seven-wide
        // line an area file lists.
        plan = builder::WriteInventoryFiles(input, root / "inv", "aro001", options).plan;
        root.write("inv/aro001.arf", Text(kAreaDefinitions));
    }

    // The location line of the survey with this input index.
    std::string location(std::size_t survey) const { return fixed::I(plan.blocks[survey].location, 7); }

    e2e::Outcome areas_run(const std::string& key) const {
        root.write("work/" + key + ".cri", kAreasCriteria);
        // Runs the program from the root with relative arguments: data base, search key, inventory
        // folder, work folder.
        return e2e::Run(root, "magscan", {"aro001", key, "inv", "work"}, e2e::RunInput{"NO,YES", ""});
    }
    e2e::Outcome search(const std::string& key) const {
        root.write("work/" + key + ".cri", kPolygonCriteria);
        // Polygon searches get no run input, unlike AREAS runs.
        return e2e::Run(root, "magscan", {"aro001", key, "inv", "work"});
    }
    std::string read(const std::string& name) const { return read_file(root / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(root / name); }
};

// The last message box a run showed on standard error.
std::string LastBox(const e2e::Outcome& outcome) {
    const std::string& text = outcome.errors;
    // Searching back from the second-to-last character skips the final newline and finds the one
    // before it. For example, "x\ny\n" gives "y\n", and a single-line text gives the whole text.
    const std::size_t start = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
    return text.substr(start == std::string::npos ? 0 : start + 1);
}

TEST(AreasRun, BuildsTheAreaFileOfTheAreaNamedByTheSearchKey) {
    struct Case {
        const char* name;
        std::string key;
        Lines area_file;  // the locations are added below
        std::vector<std::size_t> surveys;
        std::string window;  // the area's part of the window
    };
    // Both keys are given in capitals yet match the lower-case definitions. aro00102 is defined
    // twice, and the first definition's vertices are expected.
    const std::vector<Case> cases = {
        {"key in capitals, present twice: the first", "ARO00102",
         {"aro00102 20251231  4", Vertex(50, 0), Vertex(50, 10), Vertex(60, 10), Vertex(60, 0)},
         {0, 1, 3},
         Text({" AREA POLYGON:", "   50.000     0.000", "   50.000    10.000", "   60.000    10.000",
               "   60.000     0.000"})},
        {"wrapped area with a negative count", "ARO00103",
         {"aro00103 20251231 -4", Vertex(-20, 170), Vertex(-20, 190), Vertex(-10, 190), Vertex(-10, 170)},
         {4},
         Text({" AREA POLYGON:", "  -20.000   170.000", "  -20.000   190.000", "  -10.000   190.000",
               "  -10.000   170.000"})},
    };
    // Fresh folders for each case, so one run's files cannot satisfy another case's expectations.
    for (const Case& c : cases) {
        AreaFolders folders;
        const auto outcome = folders.areas_run(c.key);
        Lines expected = c.area_file;
        // Location lines follow the header and vertices in input order: 0, 1 and 3 for the North
        // Sea area.
        for (std::size_t survey : c.surveys) expected.push_back(folders.location(survey));
        EXPECT_EQ(folders.read("work/" + c.key + ".are"), Text(expected)) << c.name;
        EXPECT_NE(outcome.window.find(c.window), std::string::npos) << c.name << "\n" << outcome.window;
        // A successful AREAS run still writes a finish file, whose line starts with END.
        EXPECT_TRUE(folders.read("work/" + c.key + "/SEARCH.FIN").starts_with("END   ")) << c.name;
        // An AREAS run writes the area file instead of a results file.
        EXPECT_FALSE(folders.exists("work/" + c.key + ".mgn")) << c.name;
    }
}

TEST(AreasRun, AnAreaWithoutSurveysEndsItsFileWithTheTrailer) {
    AreaFolders folders;
    folders.areas_run("aro00101");
    // The trailer closes the file as it closes results: the end line, then the box line, here
    // with the area's box.
    const std::string start = Text({"aro00101 20251231  4", Vertex(10, 10), Vertex(10, 15), Vertex(15, 15),
                                    Vertex(15, 10), "99999999 99999999", " 15.000 10.000  10.000  15.000"});
    const std::string area_file = folders.read("work/aro00101.are");
    // Both sides drop their last character, so the box line need only start with the expected
    // text. The newline count then fixes the file at seven lines: header, four vertices, end line
    // and box line.
    EXPECT_EQ(area_file.substr(0, start.size() - 1), start.substr(0, start.size() - 1));
    EXPECT_EQ(std::count(area_file.begin(), area_file.end(), '\n'), 7);
    // An empty area reports that no data was found, as a search with no hits would.
    EXPECT_EQ(folders.read("work/aro00101/SEARCH.FIN"), "END   No data with these criteria found\n");
}

TEST(AreasRun, EachErrorLeavesItsFinishFileAndNoAreaFile) {
    struct Case {
        const char* name;
        std::string key;
        Lines arf;  // empty: no area definition file
        std::string criteria;
        std::string message;
        std::string caption;
    };
    Lines bad_vertex = kAreaDefinitions;
    bad_vertex[7] = " 50.0x0  10.000";  // the second vertex of the second area, on line 8
    const std::vector<Case> cases = {
        {"key of another data base", "ARO00201", kAreaDefinitions, kAreasCriteria,
         "SORRY, Search Key(1-6) must match database!", "RERUN THE SEARCH!"},
        {"no area definition file", "ARO00102", {}, kAreasCriteria, "ERRRRORRRR!, cannot open .arf file!",
         "WHAT-YOU-DOIN?"},
        {"key not defined", "ARO00109", kAreaDefinitions, kAreasCriteria, "ERROR!, cannot find .arf key:aro00109",
         "WHAT-YOU-DOIN?"},
        {"unreadable vertex line", "ARO00102", bad_vertex, kAreasCriteria,
         "ERROR, unreadable area vertex in inv/aro001.arf line 8", "WHAT-YOU-DOIN?"},
        {"criteria with polygons", "ARO00102", kAreaDefinitions,
         " TITL\nMOTE Inquiry#area file\n+POLY\n54.5 1.5\n54.5 5.5\n57.0 5.5\n99 0\n99 0\n END\n",
         "Sorry, AREAS run can only use .ARF polygons!", "RERUN THE SEARCH WITHOUT AREA-SELECTION!"},
    };
    for (const Case& c : cases) {
        // Each error is run once with an older area file and once without it. This shows the old
        // file is left untouched and no new one is written.
        for (const bool earlier_file : {false, true}) {
            AreaFolders folders;
            // An empty list means the definition file is deleted, not written empty.
            if (c.arf.empty())
                std::filesystem::remove(folders.root / "inv/aro001.arf");
            else
                folders.root.write("inv/aro001.arf", Text(c.arf));
            if (earlier_file) folders.root.write("work/" + c.key + ".are", "earlier area file\n");
            folders.root.write("work/" + c.key + ".cri", c.criteria);
            const auto outcome =
                e2e::Run(folders.root, "magscan", {"aro001", c.key, "inv", "work"}, e2e::RunInput{"NO,YES", ""});
            // The finish file holds ERROR followed by the same message the box shows.
            EXPECT_EQ(folders.read("work/" + c.key + "/SEARCH.FIN"), "ERROR " + c.message + "\n") << c.name;
            // The message box prints its caption in brackets before the message, as the last line
            // on standard error.
            EXPECT_EQ(LastBox(outcome), "[" + c.caption + "] " + c.message + "\n") << c.name;
            if (earlier_file)
                EXPECT_EQ(folders.read("work/" + c.key + ".are"), "earlier area file\n") << c.name;
            else
                EXPECT_FALSE(folders.exists("work/" + c.key + ".are")) << c.name;
        }
    }
}

// The files a search leaves for its caller.
struct SearchOutputs {
    std::string results, concise, complete, finish;
    // Defaulted equality lets a whole search be compared with the whole-inventory search in one
    // check.
    bool operator==(const SearchOutputs&) const = default;
};

SearchOutputs OutputsOf(const AreaFolders& folders, const std::string& key) {
    return {folders.read("work/" + key + ".mgn"), folders.read("work/" + key + "/" + key + ".lss"),
            folders.read("work/" + key + "/" + key + ".lsl"), folders.read("work/" + key + "/SEARCH.FIN")};
}

// Builds the second area's file with an AREAS run and moves it into the inventory folder.
void PrepareSecondArea(const AreaFolders& folders) {
    folders.areas_run("ARO00102");
    // The area file is moved into the inventory folder under a lower-case name. That is where the
    // polygon search looks for it.
    std::filesystem::rename(folders.root / "work/ARO00102.are", folders.root / "inv/aro00102.are");
}

// The same search on the same inventory without any area definition file.
SearchOutputs WholeInventorySearch(const std::string& key) {
    AreaFolders plain;
    // Without a definition file the search has no area to choose and reads the whole inventory.
    // Identical outputs show that the area walk misses nothing.
    std::filesystem::remove(plain.root / "inv/aro001.arf");
    plain.search(key);
    return OutputsOf(plain, key);
}

TEST(AreaSearch, APolygonInsideTheSecondAreaWalksItsAreaFileWithTheSameResults) {
    AreaFolders folders;
    PrepareSecondArea(folders);
    const auto outcome = folders.search("DEBUGA");
    // The debug window lists each area with its vertex count, then names the area file it will use
    // before it searches the headers.
    EXPECT_NE(outcome.window.find(Text({" aro00101    4 arf!", " aro00102    4 arf!",
                                        " Use AREAS file:aro00102.arf.arf.are!!!", " START SEARCHIN HEADERS"})),
              std::string::npos)
        << outcome.window;
    const SearchOutputs outputs = OutputsOf(folders, "DEBUGA");
    EXPECT_NE(outputs.results.find("AB120001"), std::string::npos);
    EXPECT_NE(outputs.results.find("AB120004"), std::string::npos);
    // The shortcut through the area file must leave results, both listings and the finish file
    // byte for byte the same as the full search.
    EXPECT_TRUE(outputs == WholeInventorySearch("DEBUGA"));
}

TEST(AreaSearch, TheWalkVisitsOnlyTheListedBlocks) {
    // The area file lists the fourth survey only: the first, inside the polygon too, is never read.
    AreaFolders folders;
    // A hand-written area file that lists only survey 3's location, although survey 0 also lies
    // inside the polygon.
    folders.root.write("inv/aro00102.are",
                       Text({"aro00102 20251231  4", Vertex(50, 0), Vertex(50, 10), Vertex(60, 10), Vertex(60, 0),
                             folders.location(3)}));
    folders.search("SRCH01");
    const std::string results = folders.read("work/SRCH01.mgn");
    EXPECT_NE(results.find("AB120004"), std::string::npos) << results;
    EXPECT_EQ(results.find("AB120001"), std::string::npos) << results;
}

TEST(AreaSearch, ABadLocationLineEndsTheRunWithAnError) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  99999", "ERROR ERROR, location 99999 leads to no survey block in the inventory: inv/aro001.inv"},
        {"      1", "ERROR ERROR, location 1 leads to no survey block in the inventory: inv/aro001.inv"},
        {"  12x45", "ERROR ERROR, unreadable location in inv/aro00102.are line 6"},
    };
    for (const auto& [line, finish] : cases) {
        AreaFolders folders;
        folders.root.write("inv/aro00102.are", Text({"aro00102 20251231  4", Vertex(50, 0), Vertex(50, 10),
                                                     Vertex(60, 10), Vertex(60, 0), line, folders.location(3)}));
        folders.search("SRCH01");
        EXPECT_EQ(folders.read("work/SRCH01/SEARCH.FIN"), finish + "\n") << line;
    }
}

TEST(AreaSearch, AStaleOrMissingAreaFileFallsBackToTheWholeInventory) {
    struct Case {
        const char* name;
        std::string area_file;  // empty: none
        std::string debug_line;
    };
    // Dated 20240101 rather than the inventory's 20251231, so the search rejects it as built from
    // another inventory.
    const std::string stale = Text({"aro00102 20240101  4", Vertex(50, 0), Vertex(50, 10), Vertex(60, 10),
                                    Vertex(60, 0), "     95"});
    const std::vector<Case> cases = {
        {"built from another inventory", stale, " ERROR, wrong .are file, inv,are dates: 20251231 20240101\n"},
        {"missing", "", " ERROR, unable to open aro00102.are, ios=   2\n"},
    };
    const SearchOutputs whole = WholeInventorySearch("DEBUGA");
    for (const Case& c : cases) {
        AreaFolders folders;
        // An empty text writes no area file, which covers the missing case.
        if (!c.area_file.empty()) folders.root.write("inv/aro00102.are", c.area_file);
        const auto outcome = folders.search("DEBUGA");
        EXPECT_NE(outcome.window.find(c.debug_line), std::string::npos) << c.name << "\n" << outcome.window;
        // Neither case may announce that it uses an area file, and both must give exactly the full
        // search's outputs.
        EXPECT_EQ(outcome.window.find("Use AREAS file"), std::string::npos) << c.name;
        EXPECT_TRUE(OutputsOf(folders, "DEBUGA") == whole) << c.name;
    }
}

TEST(AreaBuilderProgram, WritesTheDefinitionFileTheAreasRunReads) {
    AreaFolders folders;
    std::filesystem::remove(folders.root / "inv/aro001.arf");
    // The builder's input format: an AREA line with key and title, one latitude and longitude pair
    // per line, then END.
    folders.root.write("areas.txt", "AREA aro00102 north\n50 0\n50 10\n60 10\n60 0\nEND\n");
    const auto built = e2e::Run(folders.root, "area_builder", {"areas.txt", "inv", "aro001"});
    EXPECT_EQ(built.status, 0) << built.errors;
    // The window line reports the written file and how many areas it holds.
    EXPECT_EQ(built.window, "wrote inv/aro001.arf (areas: 1)\n");
    folders.areas_run("ARO00102");
    // The built definition file feeds an AREAS run whose area file matches the one built from the
    // hand-written definitions: surveys 0, 1 and 3.
    EXPECT_EQ(folders.read("work/ARO00102.are"),
              Text({"aro00102 20251231  4", Vertex(50, 0), Vertex(50, 10), Vertex(60, 10), Vertex(60, 0),
                    folders.location(0), folders.location(1), folders.location(3)}));
}

TEST(AreaBuilderProgram, MalformedInputNamesFileAndLineAndWritesNothing) {
    TempFolder folder;
    folder.write("areas.txt", "AREA aro00101\n50 0\n95 10\n");
    const auto outcome = e2e::Run(folder, "area_builder", {"areas.txt", ".", "aro001"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, "area_builder: areas.txt:3: latitude 95.000 lies beyond +-90\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "aro001.arf"));
}

}  // namespace
