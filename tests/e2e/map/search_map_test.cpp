// search_map draws a search as PNG and SVG: pictures of the asked width with something drawn, the
// SVG well-formed, with a path in the colour of the polygons and of each track, and its legend.
#include <cairo.h>
#include <cpl_minixml.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

#include "tests/e2e/program_runner.h"
#include "tools/map/map_drawing.h"

namespace {

using test_support::read_file;
using test_support::TempFolder;

// The stroke colours of the SVG's paths, in whole percent.
std::set<std::array<int, 3>> StrokeColours(const std::string& svg) {
    // Collects the distinct stroke colours, so several paths of one colour count once and the
    // tests can look a colour up with count().
    std::set<std::array<int, 3>> colours;
    // The pattern expects a stroke written as rgb(r%,g%,b%) inside a path tag; [^>]* keeps each
    // match within one tag, so a stroke of a later element is never paired with an earlier path.
    static const std::regex path(R"(<path[^>]*stroke:rgb\(([0-9.]+)%,([0-9.]+)%,([0-9.]+)%\))");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator(); ++it)
        colours.insert({static_cast<int>(std::lround(std::stod((*it)[1]))), static_cast<int>(std::lround(std::stod((*it)[2]))),
                        static_cast<int>(std::lround(std::stod((*it)[3])))});
    return colours;
}

// Turns colour channels held as fractions into whole percent, so a red of 0.6 gives 60, matching
// what StrokeColours reads from the SVG.
std::array<int, 3> Percent(const map_tools::Colour& colour) {
    return {static_cast<int>(std::lround(colour.red * 100)), static_cast<int>(std::lround(colour.green * 100)),
            static_cast<int>(std::lround(colour.blue * 100))};
}

// The text of the first element of that name, anywhere below `node`.
std::string ElementText(const CPLXMLNode* node, const std::string& name) {
    // Walks the siblings in document order and goes depth-first into each element, so the first
    // element of that name in the document wins.
    for (; node; node = node->psNext) {
        // A match returns its text at once, even when that text is empty.
        if (node->eType == CXT_Element && name == node->pszValue) {
            const char* text = CPLGetXMLValue(node, nullptr, "");
            return text ? text : "";
        }
        // A child subtree's empty result reads as not found, so the walk goes on to later
        // siblings.
        if (node->eType == CXT_Element) {
            const std::string found = ElementText(node->psChild, name);
            if (!found.empty()) return found;
        }
    }
    return "";
}

class SearchMap : public ::testing::Test {
protected:
    void SetUp() override {
        // The inputs are copied into the temporary folder so that each run can name them by
        // relative paths.
        const std::string data = std::string(TALVEN_TEST_DATA) + "/search/";
        folder.write("surveys.txt", read_file(data + "surveys.txt"));
        folder.write("POLY1.mgn", read_file(data + "expected/POLY1/POLY1.mgn"));
        folder.write("POLY1.cri", read_file(data + "inputs/POLY1.cri"));
        // The builder writes aro001 into inv, so the folder has to exist before it runs.
        folder.make_folder("inv");
        // The block order and seed of the search whose results POLY1.mgn holds.
        const auto built =
            e2e::Run(folder, "inventory_builder", {"--order", "shuffled", "--seed", "5", "surveys.txt", "inv", "aro001"});
        // A failed ASSERT in SetUp skips the test body, so no test draws from a missing inventory.
        ASSERT_EQ(built.status, 0) << built.errors;
        // A coast line in grey under the North Sea area.
        folder.write("coast.geojson",
                     R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},)"
                     R"("geometry":{"type":"LineString","coordinates":[[-3,50],[0,53],[2,58],[5,62]]}}]})");
    }

    // The options come first, then the results, inventory and criteria files, with the output
    // last; the refusals test expects that argument order in its usage message.
    e2e::Outcome Draw(const std::vector<std::string>& options, const std::string& output) {
        std::vector<std::string> args = options;
        for (const char* file : {"POLY1.mgn", "inv/aro001.inv", "POLY1.cri"}) args.push_back(file);
        args.push_back(output);
        return e2e::Run(folder, "search_map", args);
    }

    TempFolder folder;
};

// The eight surveys POLY1 selected, as the legend names them.
const std::vector<std::string> kLegend = {"NS-71 (AB010001)", "NS-80 (AB010002)", "NS-88 (AB010003)",
                                          "SH-83 (AB020002)", "CB-90 (CD010001)", "FJ-85 (EF010001)",
                                          "FJ-99 (EF010002)", "GH-01 (GH010001)"};

TEST_F(SearchMap, PngOfTheAskedWidthWithSomethingDrawn) {
    const auto drawn = Draw({"--width", "640", "--basemap", "coast.geojson"}, "poly1.png");
    ASSERT_EQ(drawn.status, 0) << drawn.errors;
    cairo_surface_t* png = cairo_image_surface_create_from_png((folder / "poly1.png").c_str());
    // The status is checked before the surface's width, height or pixels are read.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 640);
    const int height = cairo_image_surface_get_height(png);
    // The height depends on the area drawn, so it is bounded only loosely: more than 100 and less
    // than twice the width.
    EXPECT_GT(height, 100);
    EXPECT_LT(height, 2 * 640);
    // Not one flat colour: the pixels take many values.
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    std::set<std::uint32_t> values;
    // One pixel in every three, in both directions, is read as a whole 32-bit word, the four bytes
    // per pixel of a Cairo image surface; more than 20 distinct words rules out a blank or flat
    // picture.
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < 640; x += 3) values.insert(*reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x));
    EXPECT_GT(values.size(), 20u);
    cairo_surface_destroy(png);
}

TEST_F(SearchMap, SvgHoldsPolygonsTracksBasemapAndLegend) {
    const auto drawn = Draw({"--basemap", "coast.geojson", "--title", "North Sea & Fiji"}, "poly1.svg");
    ASSERT_EQ(drawn.status, 0) << drawn.errors;
    const std::string svg = read_file(folder / "poly1.svg");
    CPLXMLNode* root = CPLParseXMLString(svg.c_str());
    ASSERT_NE(root, nullptr) << "not well-formed XML";
    EXPECT_EQ(ElementText(root, "title"), "North Sea & Fiji");
    std::string legend;
    // The legend lines are joined by line feeds with none at the end, which is how the desc text
    // must read.
    for (const auto& line : kLegend) legend += (legend.empty() ? "" : "\n") + line;
    EXPECT_EQ(ElementText(root, "desc"), legend);
    CPLDestroyXMLNode(root);

    const auto colours = StrokeColours(svg);
    EXPECT_TRUE(colours.count(Percent(map_tools::kPolygonColour))) << "no polygon outline";
    // 60% on each channel is the grey of the basemap line.
    EXPECT_TRUE(colours.count({60, 60, 60})) << "no basemap line";
    // Track i is expected in TrackColour(i), with i in legend order.
    for (std::size_t i = 0; i < kLegend.size(); ++i)
        EXPECT_TRUE(colours.count(Percent(map_tools::TrackColour(i)))) << "no track in the colour of " << kLegend[i];
}

TEST_F(SearchMap, NarrowLegendEndsWithTheNumberLeftOut) {
    // 300 is the smallest width the refusals test allows, so the legend cannot show all eight
    // lines.
    const auto drawn = Draw({"--width", "300"}, "narrow.svg");
    ASSERT_EQ(drawn.status, 0) << drawn.errors;
    CPLXMLNode* root = CPLParseXMLString(read_file(folder / "narrow.svg").c_str());
    ASSERT_NE(root, nullptr);
    const std::string legend = ElementText(root, "desc");
    CPLDestroyXMLNode(root);
    // The lines shown and the number left out make up the eight surveys.
    std::smatch more;
    ASSERT_TRUE(std::regex_search(legend, more, std::regex(R"(\.\.\. and ([0-9]+) more$)"))) << legend;
    // Every shown survey line ends in a line feed and the "... and N more" line does not, so the
    // line feeds count the surveys shown; five shown plus "and 3 more" gives 5 + 3 = 8.
    const auto shown = static_cast<std::size_t>(std::count(legend.begin(), legend.end(), '\n'));
    EXPECT_EQ(shown + std::stoul(more[1]), kLegend.size()) << legend;
    EXPECT_EQ(legend.substr(0, kLegend[0].size()), kLegend[0]);
}

TEST_F(SearchMap, WrongArgumentsAndInputsAreRefusedNamingTheFile) {
    // OTHER.cri holds the key OTHER, while the run asks for POLY1, which gives the key-mismatch
    // case.
    folder.write("OTHER.cri", " KEY\nOTHER\n END\n");
    folder.write("broken.geojson", "{ not json");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // A bad argument ends with status 2, and a file that cannot be read or written ends with
    // status 1.
    const std::vector<Case> cases = {
        {{"POLY1.mgn", "inv/aro001.inv", "POLY1.cri"}, 2, "expected RESULTS.mgn INVENTORY.inv CRITERIA.cri OUTPUT"},
        {{"POLY1.mgn", "inv/aro001.inv", "POLY1.cri", "map.pdf"}, 2, "map.pdf: the output must end in .png or .svg"},
        {{"--width", "wide", "POLY1.mgn", "inv/aro001.inv", "POLY1.cri", "map.png"}, 2,
         "--width takes a number of pixels from 300 to 10000, not 'wide'"},
        {{"POLY1.mgn", "inv/aro001.inv", "POLY1.cri", "map.png", "--title"}, 2, "--title needs a value"},
        {{"POLY1.mgn", "inv/aro001.inv", "NONE.cri", "map.png"}, 1, "cannot open the criteria file NONE.cri"},
        {{"POLY1.mgn", "inv/aro001.inv", "OTHER.cri", "map.png"}, 1,
         "OTHER.cri line 2: ERROR, Key Mismatch in .cri file (arg=POLY1    .cri=OTHER   )"},
        {{"POLY1.mgn", "inv/none.inv", "POLY1.cri", "map.png"}, 1, "cannot open the inventory inv/none.inv"},
        {{"--basemap", "broken.geojson", "POLY1.mgn", "inv/aro001.inv", "POLY1.cri", "map.png"}, 1,
         "cannot open broken.geojson as a vector file"},
        {{"POLY1.mgn", "inv/aro001.inv", "POLY1.cri", "no/such/folder/map.png"}, 1,
         "cannot write no/such/folder/map.png"},
    };
    for (const Case& c : cases) {
        const auto outcome = e2e::Run(folder, "search_map", c.args);
        EXPECT_EQ(outcome.status, c.status) << outcome.errors;
        // The message must appear somewhere in standard error, after the program's name.
        EXPECT_NE(outcome.errors.find("search_map: " + c.message), std::string::npos) << outcome.errors;
    }
    // Help goes to standard output and ends with status 0.
    const auto help = e2e::Run(folder, "search_map", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.window.find("example:\n  search_map "), std::string::npos) << help.window;
}

}  // namespace
