// The area definition file and area files: loading the AREAS run's polygon, and finding a
// ready-made area file for a polygon search.
#include <gtest/gtest.h>

#include "tests/magscan/support/polygon_values.h"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "magscan/app/areas_run.h"
#include "magscan/app/run.h"
#include "magscan/areas/area_lines.h"
#include "magscan/format/fixed_format.h"
#include "tests/magscan/support/fake_platform.h"
#include "tests/support/temp_folder.h"

namespace {

// The inventory's sort date given to every AreaRun. ReadAreaDefinition writes it into the area
// file header. UseAreaFile takes an area file only when its header date equals it; any other date
// is reported as a wrong .are file.
constexpr std::int32_t kDateSorted = 20260101;

// Adds a newline after each line, the last one included, so an empty list gives an empty file.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text.append(line).append("\n");
    return text;
}

// The count may be negative: a negative count marks a wrapped area, and the area keeps that sign
// in its polygon and in its area file.
std::string Header(const std::string& key, int count) { return AreaDefinitionHeaderLine(key, " comment", count); }
std::string Vertex(float lat, float lon) { return AreaVertexLine({lat, lon}); }

// A square area from (lat, lon) to (lat + size, lon + size), corners counter-clockwise.
std::vector<std::string> SquareArea(const std::string& key, float lat, float lon, float size) {
    // Flattened, the square at (10, 10) of size 5 reads back as {4, 10, 10, 10, 15, 15, 15, 15,
    // 10}: the count first, then the vertices in this order.
    return {Header(key, 4), Vertex(lat, lon), Vertex(lat, lon + size), Vertex(lat + size, lon + size),
            Vertex(lat + size, lon)};
}

// Appends the parts in the order given. File order matters because the first area with a matching
// key, or the first enclosing area, is the one used.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// An area run's context: inventory folder inv/, work folder work/, finish file in work/.
class AreaRun {
public:
    // DataBase and SearchKey are padded to 6 and 8 characters, while SearchKeyLength keeps the
    // unpadded length. DebugMode follows only an upper-case DEBUG prefix. Both folders exist
    // before any step runs. The finish file lands in work/SEARCH.FIN, where finish_file reads it.
    explicit AreaRun(const std::string& key, const std::string& data_base = "aro001") {
        run.ctx.DataBase = fixed::A(data_base, 6);
        run.ctx.SearchKey = fixed::A(key, 8);
        run.ctx.SearchKeyLength = static_cast<int>(key.size());
        run.ctx.DebugMode = key.starts_with("DEBUG");
        run.ctx.PathInv = folder.at("") + "inv/";
        run.ctx.PathWork = folder.at("") + "work/";
        std::filesystem::create_directories(run.ctx.PathInv);
        std::filesystem::create_directories(run.ctx.PathWork);
        // Area files the run writes carry this date, and area files UseAreaFile reads are compared
        // with it.
        run.header.DateSorted = kDateSorted;
        run.box.set_search_folder(run.ctx.PathWork);
        run.box.set_finish_name("SEARCH.FIN");
    }

    // The .arf name comes from the padded data base code, so a short code such as aro1 gives a
    // name with two blanks before .arf.
    void write_arf(const std::vector<std::string>& lines) const {
        folder.write("inv/" + fixed::A(run.ctx.DataBase, 6) + ".arf", Lines(lines));
    }

    // Runs ReadAreaDefinition; false when it stopped the run.
    bool read_definition() {
        // A step that fails leaves its message box and finish file and ends in RunStop, which is
        // caught here and turned into false.
        try {
            RunStep(run, [&] { ReadAreaDefinition(run, area_key, run.criteria.PolygonFlag); });
        } catch (const RunStop&) {
            return false;
        }
        // Closing results_file here lets the tests read what the step wrote into the work folder.
        run.results_file.close();
        return true;
    }

    std::string finish_file() const { return folder.read("work/SEARCH.FIN"); }

    // window and dialogs are declared before run, so both exist when run is constructed from them.
    test_support::TempFolder folder;
    FakeWindow window;
    FakeDialogs dialogs;
    Run run{window, dialogs};
    // Set by ReadAreaDefinition to the key it looked for, lower-cased, as the tests expect.
    std::string area_key;
};

// ---- ReadAreaDefinition --------------------------------------------------------------------

TEST(ReadAreaDefinition, LoadsTheAreaOfTheLowerCasedKeyAndStartsItsAreaFile) {
    // The upper-case key is looked up lower-cased, so the middle area matches. The third area,
    // which has the same key, is never reached.
    AreaRun area("ARO00102");
    // The middle area's first vertex line has no decimal points, yet it reads as 45.125 and
    // 120.000, as the expected polygon shows.
    area.write_arf(Concat({SquareArea("aro00101", 10, 10, 5),
                           {Header("aro00102", 3), "  45125 120000", " 30.000 125.000", " 35.000 120.000"},
                           SquareArea("aro00102", 60, 60, 1)}));
    ASSERT_TRUE(area.read_definition());

    EXPECT_EQ(area.area_key, "aro00102");
    const CriteriaSet& criteria = area.run.criteria;
    EXPECT_EQ(criteria.PolygonFlag, GroupFlag::Include);
    EXPECT_EQ(criteria.PolygonCount(), 1);
    // Flat gives the vertex count first, then the latitude and longitude pairs.
    EXPECT_EQ(Flat(criteria.Polygons), (std::vector<float>{3, 45.125f, 120, 30, 125, 35, 120}));
    // The box spans the vertices: latitudes 30 to 45.125, longitudes 120 to 125.
    EXPECT_EQ(criteria.AreaBox.MaxLat, 45.125f);
    EXPECT_EQ(criteria.AreaBox.MinLat, 30.0f);
    EXPECT_EQ(criteria.AreaBox.West, 120.0f);
    EXPECT_EQ(criteria.AreaBox.East, 125.0f);
    EXPECT_EQ(criteria.SquareCodes, (std::vector<std::int16_t>{1312, 1412}));
    // After a heading line, each vertex is echoed to the window with three decimals.
    EXPECT_EQ(area.window.lines, (std::vector<std::string>{" AREA POLYGON:", "   45.125   120.000", "   30.000   125.000",
                                                           "   35.000   120.000"}));
    // The area file is named with the key as given, in upper case. Its header holds the
    // lower-cased key, the sort date and the vertex count.
    EXPECT_EQ(area.folder.read("work/ARO00102.are"),
              Lines({"aro00102 20260101  3", " 45.125 120.000", " 30.000 125.000", " 35.000 120.000"}));
    EXPECT_TRUE(area.dialogs.boxes.empty());
}

TEST(ReadAreaDefinition, KeepsTheSignOfAWrappedAreaAndItsLongitudesAsRead) {
    AreaRun area("aro00107");
    // A count of -4 marks the area as wrapped. Its longitudes run from 170 to 190, past 180, and
    // are kept as read rather than brought back into -180..180.
    area.write_arf({Header("aro00107", -4), Vertex(10, 170), Vertex(10, 190), Vertex(15, 190), Vertex(15, 170)});
    ASSERT_TRUE(area.read_definition());

    const CriteriaSet& criteria = area.run.criteria;
    EXPECT_EQ(Flat(criteria.Polygons), (std::vector<float>{-4, 10, 170, 10, 190, 15, 190, 15, 170}));
    EXPECT_TRUE(criteria.AreaBox.Wrapped);
    EXPECT_EQ(criteria.AreaBox.West, 170.0f);
    EXPECT_EQ(criteria.AreaBox.East, 190.0f);
    EXPECT_EQ(criteria.SquareCodes, (std::vector<std::int16_t>{1117, 7117}));
    // Only the header line is compared; the -4 count keeps its sign in the area file.
    EXPECT_EQ(area.folder.read("work/aro00107.are").substr(0, 21), "aro00107 20260101 -4\n");
}

TEST(ReadAreaDefinition, UsesTheFirstOfTwoAreasWithTheSameKey) {
    AreaRun area("aro00101");
    // Both squares share the key; the expected polygon is the first square's, at 10..15.
    area.write_arf(Concat({SquareArea("aro00101", 10, 10, 5), SquareArea("aro00101", 50, 50, 5)}));
    ASSERT_TRUE(area.read_definition());
    EXPECT_EQ(Flat(area.run.criteria.Polygons), (std::vector<float>{4, 10, 10, 10, 15, 15, 15, 15, 10}));
}

TEST(ReadAreaDefinition, AShortDataBaseCodeIsPaddedInTheFileNameAndTheKey) {
    // Both key and data base are shorter than their fields. The data base pads to six characters,
    // the first six key characters must equal it, and the .arf name carries the padding.
    AreaRun area("aro1  01", "aro1");
    area.write_arf(SquareArea("aro1  01", 10, 10, 5));
    // If the step stops, the finish file's text is printed with the failure.
    ASSERT_TRUE(area.read_definition()) << area.finish_file();
    EXPECT_EQ(area.area_key, "aro1  01");
    EXPECT_EQ(area.run.criteria.PolygonCount(), 1);
}

TEST(ReadAreaDefinition, HoldsAnAreaOfMoreVerticesThanACriteriaFileUsuallyGives) {
    std::vector<std::string> lines = {Header("aro00101", 150)};
    // 150 vertices: latitudes rise by 0.01, and longitudes alternate 20 and 10.
    for (int k = 0; k < 150; ++k) lines.push_back(Vertex(10 + k * 0.01f, k % 2 ? 10 : 20));
    AreaRun area("aro00101");
    area.write_arf(lines);
    ASSERT_TRUE(area.read_definition());
    // One count plus 150 latitude and longitude pairs: 1 + 300 = 301 values.
    EXPECT_EQ(Flat(area.run.criteria.Polygons).size(), 301u);
}

TEST(ReadAreaDefinition, EachErrorStopsWithItsMessageAndLeavesEarlierAreaFilesAlone) {
    struct Case {
        const char* name;
        std::string key;
        std::vector<std::string> arf;  // empty: no area definition file at all
        std::string message;
        std::string caption;
    };
    // Messages that name the file hold '@', which is replaced below by this file's full path.
    const std::string arf_path = "inv/aro001.arf";
    const std::vector<Case> cases = {
        {"key of another data base", "aro00201", SquareArea("aro00201", 10, 10, 5),
         "SORRY, Search Key(1-6) must match database!", "RERUN THE SEARCH!"},
        {"no area definition file", "aro00101", {}, "ERRRRORRRR!, cannot open .arf file!", "WHAT-YOU-DOIN?"},
        {"key not in the file", "aro00109", SquareArea("aro00101", 10, 10, 5), "ERROR!, cannot find .arf key:aro00109",
         "WHAT-YOU-DOIN?"},
        {"unreadable vertex", "aro00101", {Header("aro00101", 3), Vertex(1, 1), " 1.0x0  2.000", Vertex(2, 1)},
         "ERROR, unreadable area vertex in @ line 3", "WHAT-YOU-DOIN?"},
        {"file ends among the vertices", "aro00101", {Header("aro00101", 3), Vertex(1, 1), Vertex(1, 2)},
         "ERROR, missing area vertex in @ line 4", "WHAT-YOU-DOIN?"},
        {"latitude off the globe", "aro00101", {Header("aro00101", 3), Vertex(1, 1), Vertex(95, 2), Vertex(2, 1)},
         "ERROR, area vertex latitude 95.000 lies beyond +-90 in @ line 3", "WHAT-YOU-DOIN?"},
        {"longitude off the globe", "aro00101", {Header("aro00101", 3), Vertex(1, 1), Vertex(1, -181), Vertex(2, 1)},
         "ERROR, area vertex longitude -181.000 lies outside -180..360 in @ line 3", "WHAT-YOU-DOIN?"},
        // A line whose key and count cannot both be read ends the search for the key.
        {"unreadable count", "aro00101", {"aro00101 comment  x3", Vertex(1, 1), Vertex(1, 2), Vertex(2, 1)},
         "ERROR!, cannot find .arf key:aro00101", "WHAT-YOU-DOIN?"},
        {"unreadable line before the area", "aro00102",
         Concat({{"aro00101 comment  x3", Vertex(1, 1), Vertex(1, 2), Vertex(2, 1)}, SquareArea("aro00102", 10, 10, 5)}),
         "ERROR!, cannot find .arf key:aro00102", "WHAT-YOU-DOIN?"},
    };
    for (const Case& c : cases) {
        AreaRun area(c.key);
        if (!c.arf.empty()) area.write_arf(c.arf);
        // An area file left by an earlier run under the key's name; a failed run must leave its
        // contents unchanged.
        area.folder.write("work/" + c.key + ".are", "earlier area file\n");
        EXPECT_FALSE(area.read_definition()) << c.name;

        std::string message = c.message;
        // Only the first '@' is replaced.
        if (const auto at = message.find('@'); at != std::string::npos)
            message.replace(at, 1, area.folder.at("") + arf_path);
        ASSERT_EQ(area.dialogs.boxes.size(), 1u) << c.name;
        EXPECT_EQ(area.dialogs.boxes[0].text, message) << c.name;
        EXPECT_EQ(area.dialogs.boxes[0].caption, c.caption) << c.name;
        // The finish file holds the message after ERROR and a blank, and ends with a newline.
        EXPECT_EQ(area.finish_file(), "ERROR " + message + "\n") << c.name;
        EXPECT_EQ(area.folder.read("work/" + c.key + ".are"), "earlier area file\n") << c.name;
    }
}

TEST(ReadAreaDefinition, AFailedRunCreatesNoAreaFile) {
    // Key aro00109 is not in the file, so the step stops before any area file is created.
    AreaRun area("aro00109");
    area.write_arf(SquareArea("aro00101", 10, 10, 5));
    EXPECT_FALSE(area.read_definition());
    EXPECT_FALSE(std::filesystem::exists(area.run.ctx.PathWork + "aro00109.are"));
}

// ---- UseAreaFile ----------------------------------------------------------------------------

// A criteria polygon set straight into the store.
void SetCriteriaPolygons(CriteriaSet& criteria, const std::vector<std::vector<float>>& polygons) {
    // Polygons turns each flat list into AreaPolygons, which are appended in the order given. An
    // empty list leaves no criteria polygon at all.
    criteria.PolygonFlag = GroupFlag::Include;
    criteria.Polygons.clear();
    for (const auto& polygon : polygons) {
        const std::vector<AreaPolygon> one = Polygons(polygon);
        criteria.Polygons.insert(criteria.Polygons.end(), one.begin(), one.end());
    }
}

// Vertices (51, 51), (51, 53) and (53, 52) lie inside the 50..55 square and the 40..70 square, and
// outside the 10..15 square.
const std::vector<float> kInsideSecond = {3, 51, 51, 51, 53, 53, 52};  // inside the 50..55 square

// Three areas: a small one elsewhere, the 50..55 square, and a larger one around it.
std::vector<std::string> ThreeAreas() {
    // The 50..55 square comes before the 40..70 square that also encloses it. The first enclosing
    // area in file order therefore decides which area file is used.
    return Concat({SquareArea("aro00101", 10, 10, 5), SquareArea("aro00102", 50, 50, 5),
                   SquareArea("aro00103", 40, 40, 30)});
}

// Writes the header, then the 50..55 square's vertices whatever the key, then the location lines
// that UseAreaFile hands on through AreaLocationList.
std::string AreaFile(const std::string& key, std::int32_t date, const std::vector<std::string>& locations) {
    std::vector<std::string> lines = {AreaFileHeaderLine(key, date, 4), Vertex(50, 50), Vertex(50, 55), Vertex(55, 55),
                                      Vertex(55, 50)};
    lines.insert(lines.end(), locations.begin(), locations.end());
    return Lines(lines);
}

// Gives <end> when no line is left, so a missing location shows up in the failure message.
std::string NextLine(TextInput& input) {
    std::string line;
    return input.next_line(line) ? line : "<end>";
}

TEST(UseAreaFile, UsesTheAreaFileOfTheFirstAreaEnclosingEveryCriteriaVertex) {
    AreaRun area("DEBUG1");
    area.write_arf(ThreeAreas());
    area.folder.write("inv/aro00102.are", AreaFile("aro00102", kDateSorted, {"     17", "    312"}));
    // The second polygon, from (52, 54) to (54, 54.5), also lies inside 50..55.
    SetCriteriaPolygons(area.run.criteria, {kInsideSecond, {4, 52, 54, 52, 54.5f, 54, 54.5f, 54, 54}});

    ASSERT_TRUE(UseAreaFile(area.run));
    EXPECT_EQ(NextLine(area.run.AreaLocationList), "     17");
    EXPECT_EQ(NextLine(area.run.AreaLocationList), "    312");
    // In debug mode, each area read is echoed with its key and count up to the first enclosing
    // one, followed by the area file chosen.
    EXPECT_EQ(area.window.lines, (std::vector<std::string>{" aro00101    4 arf!", " aro00102    4 arf!",
                                                           " Use AREAS file:aro00102.arf.arf.are!!!"}));
}

TEST(UseAreaFile, OutsideDebugModeItWritesNothing) {
    // Without the DEBUG prefix, the result still depends on whether the area file exists, but the
    // window and the dialogs stay empty either way.
    for (const bool usable : {true, false}) {
        AreaRun area("SRCH01");
        area.write_arf(ThreeAreas());
        if (usable) area.folder.write("inv/aro00102.are", AreaFile("aro00102", kDateSorted, {"     17"}));
        SetCriteriaPolygons(area.run.criteria, {kInsideSecond});
        EXPECT_EQ(UseAreaFile(area.run), usable);
        EXPECT_TRUE(area.window.lines.empty());
        EXPECT_TRUE(area.dialogs.boxes.empty());
    }
}

TEST(UseAreaFile, OneCriteriaVertexOutsideRejectsTheArea) {
    AreaRun area("DEBUG1");
    area.write_arf(ThreeAreas());
    area.folder.write("inv/aro00102.are", AreaFile("aro00102", kDateSorted, {"     17"}));
    area.folder.write("inv/aro00103.are", AreaFile("aro00103", kDateSorted, {"     99"}));
    // Vertex (51, 56) lies east of 55, so aro00102 is passed over and the 40..70 area is used.
    // That area's file holds the 50..55 vertices and is still taken, so the enclosing test goes by
    // the .arf area.
    SetCriteriaPolygons(area.run.criteria, {kInsideSecond, {3, 51, 51, 51, 56, 53, 52}});
    ASSERT_TRUE(UseAreaFile(area.run));
    EXPECT_EQ(area.window.lines.back(), " Use AREAS file:aro00103.arf.arf.are!!!");
    EXPECT_EQ(NextLine(area.run.AreaLocationList), "     99");
}

TEST(UseAreaFile, AWrappedAreaEnclosesPolygonsOnBothSidesOfTheMeridian) {
    AreaRun area("DEBUG1");
    // A count of -4 wraps the area from 170 to 190. In the 0..360 form, longitudes -178 and -175
    // are 182 and 185, which lie inside it.
    area.write_arf({Header("aro00107", -4), Vertex(10, 170), Vertex(10, 190), Vertex(20, 190), Vertex(20, 170)});
    area.folder.write("inv/aro00107.are", Lines({AreaFileHeaderLine("aro00107", kDateSorted, -4), Vertex(10, 170),
                                                 Vertex(10, 190), Vertex(20, 190), Vertex(20, 170), "     17"}));
    // An unwrapped polygon east of the meridian and a wrapped one across it (0..360 form).
    SetCriteriaPolygons(area.run.criteria, {{3, 12, -178, 12, -175, 15, -176}, {-3, 12, 175, 12, 185, 15, 180}});
    ASSERT_TRUE(UseAreaFile(area.run));
    EXPECT_EQ(NextLine(area.run.AreaLocationList), "     17");
}

TEST(UseAreaFile, AnAreaOfMoreThanThirtyVerticesIsUsed) {
    // A 40-gon approximating a circle of radius 5 around (50, 50).
    std::vector<std::string> lines = {Header("aro00140", 40)};
    // Angles step by 2π/40. From the center (50, 50), the kInsideSecond vertices lie 1.41, 3.16
    // and 3.61 away, inside a 40-gon whose edges come no nearer than about 4.98.
    for (int k = 0; k < 40; ++k) {
        const double angle = k * 2 * 3.14159265358979 / 40;
        lines.push_back(Vertex(static_cast<float>(50 + 5 * std::sin(angle)), static_cast<float>(50 + 5 * std::cos(angle))));
    }
    AreaRun area("DEBUG1");
    area.write_arf(lines);
    // The area file repeats the 40 vertices of the .arf area after its own header, followed by one
    // location.
    std::vector<std::string> file = {AreaFileHeaderLine("aro00140", kDateSorted, 40)};
    file.insert(file.end(), lines.begin() + 1, lines.end());
    file.push_back("     17");
    area.folder.write("inv/aro00140.are", Lines(file));
    SetCriteriaPolygons(area.run.criteria, {kInsideSecond});
    ASSERT_TRUE(UseAreaFile(area.run));
    EXPECT_EQ(NextLine(area.run.AreaLocationList), "     17");
}

TEST(UseAreaFile, EveryProblemFallsBackWithItsDebugLine) {
    struct Case {
        const char* name;
        std::vector<std::string> arf;  // empty: no area definition file
        std::string area_file;         // of aro00102; empty: none
        std::vector<float> polygon;
        std::vector<std::string> last_lines;  // the window's last debug lines
    };
    const std::string good_area_file = AreaFile("aro00102", kDateSorted, {"     17"});
    const std::vector<std::string> two_areas = Concat({SquareArea("aro00101", 10, 10, 5), SquareArea("aro00102", 50, 50, 5)});
    // An unreadable vertex reports ios 1, and a file that ends among the vertices reports ios -1.
    // A damaged area file header, or an area file that ends among its vertices, leaves only that
    // area's arf line. With no criteria polygon, nothing is written.
    const std::vector<Case> cases = {
        {"no area definition file", {}, good_area_file, kInsideSecond, {" ERROR Unable to open .ARF file!"}},
        {"no enclosing area", two_areas, good_area_file, {3, 1, 1, 1, 2, 2, 2}, {" aro00102    4 arf!", " end of .arf file"}},
        {"unreadable area header", {"aro00101 comment  x4"}, good_area_file, kInsideSecond, {" end of .arf file"}},
        {"unreadable vertex", Concat({{Header("aro00101", 3), Vertex(1, 1), "  1.x00  2.000"}, two_areas}), good_area_file,
         kInsideSecond, {" aro00101    3 arf!", " ERROR in reading aro00101 poly pt, ios=   1"}},
        {"file ends among the vertices", {Header("aro00101", 3), Vertex(1, 1)}, good_area_file, kInsideSecond,
         {" aro00101    3 arf!", " ERROR in reading aro00101 poly pt, ios=  -1"}},
        {"area file missing", two_areas, "", kInsideSecond, {" aro00102    4 arf!", " ERROR, unable to open aro00102.are, ios=   2"}},
        {"area file of another inventory", two_areas, AreaFile("aro00102", 20250505, {"     17"}), kInsideSecond,
         {" aro00102    4 arf!", " ERROR, wrong .are file, inv,are dates: 20260101 20250505"}},
        {"area file header damaged", two_areas, "aro00102 2026o101  4\n", kInsideSecond, {" aro00102    4 arf!"}},
        {"area file ends among its vertices", two_areas, Lines({AreaFileHeaderLine("aro00102", kDateSorted, 4), Vertex(50, 50)}),
         kInsideSecond, {" aro00102    4 arf!"}},
        {"no criteria polygon", two_areas, good_area_file, {}, {}},
    };
    for (const Case& c : cases) {
        AreaRun area("DEBUG1");
        if (!c.arf.empty()) area.write_arf(c.arf);
        if (!c.area_file.empty()) area.folder.write("inv/aro00102.are", c.area_file);
        SetCriteriaPolygons(area.run.criteria, c.polygon.empty() ? std::vector<std::vector<float>>{}
                                                                 : std::vector<std::vector<float>>{c.polygon});
        // Every fallback returns false, opens no location list and shows no message box.
        EXPECT_FALSE(UseAreaFile(area.run)) << c.name;
        EXPECT_FALSE(area.run.AreaLocationList.is_open()) << c.name;
        EXPECT_TRUE(area.dialogs.boxes.empty()) << c.name;
        const auto& lines = area.window.lines;
        ASSERT_GE(lines.size(), c.last_lines.size()) << c.name;
        // Compares only the window's last lines, as many as the case lists.
        EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.last_lines.size()), lines.end()), c.last_lines)
            << c.name;
        // An empty tail matches any window, so the case that lists none also checks that nothing
        // was written.
        if (c.last_lines.empty()) {
            EXPECT_TRUE(lines.empty()) << c.name;
        }
    }
}

TEST(UseAreaFile, AShortAreaKeyNamesAnAreaFileWithItsTrailingBlanks) {
    AreaRun area("DEBUG1");
    area.write_arf(SquareArea("aro001a", 50, 50, 5));
    // aro001a has seven characters; the area file name pads the key to eight, so a blank comes
    // before .are.
    area.folder.write("inv/aro001a .are", AreaFile("aro001a ", kDateSorted, {"     17"}));
    SetCriteriaPolygons(area.run.criteria, {kInsideSecond});
    ASSERT_TRUE(UseAreaFile(area.run));
    EXPECT_EQ(NextLine(area.run.AreaLocationList), "     17");
}

}  // namespace
