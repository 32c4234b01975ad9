// results_to_vector writes the selected surveys of a search as a layer that ogrinfo, GDAL's own
// reader, reads back with the tracks and fields of the results file and the inventory.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "tests/e2e/program_runner.h"

namespace {

using test_support::read_file;
using test_support::TempFolder;

// Checks results_to_vector by reading what it writes back through ogrinfo. Features parses an
// `ogrinfo -al` listing into one field map and one WKT geometry per feature. The fixture builds
// the shuffled, seed-5 inventory aro001 from the shared survey list, and some tests build
// inventories of their own. Convert runs the program, then ogrinfo, and parses the listing. The
// tests compare features, fields and geometries, including tracks split at the 180-degree
// meridian, and check the status and message of refused arguments and inputs.
struct Feature {
    std::map<std::string, std::string> fields;
    std::string geometry;  // WKT
};

// The features as `ogrinfo -al` lists them: "OGRFeature(layer):n", then "  name (Type) = value"
// lines and the geometry in WKT.
std::vector<Feature> Features(const std::string& listing) {
    std::vector<Feature> features;
    std::istringstream lines(listing);
    std::string line;
    // Lines before the first "OGRFeature(" line, such as the layer's own summary, are skipped
    // because no feature exists yet to take them.
    while (std::getline(lines, line)) {
        if (line.rfind("OGRFeature(", 0) == 0) {
            features.emplace_back();
        } else if (!features.empty() && line.rfind("  ", 0) == 0) {
            // A field line has its name from column 2 up to " (" and its value after ") = ". An
            // empty value gives an empty string.
            const auto equals = line.find(") = ");
            if (equals != std::string::npos)
                features.back().fields[line.substr(2, line.find(" (") - 2)] = line.substr(equals + 4);
            else if (line.find("LINESTRING") != std::string::npos)
                features.back().geometry = line.substr(2);
        }
    }
    return features;
}

bool HaveOgrinfo() { return std::system("ogrinfo --version > /dev/null 2>&1") == 0; }

class ResultsToVector : public ::testing::Test {
protected:
    // Every test gets an inventory aro001 in inv. Some tests build further inventories beside it.
    void SetUp() override {
        if (!HaveOgrinfo()) GTEST_SKIP() << "ogrinfo is not installed (Debian package gdal-bin)";
        folder.write("surveys.txt", read_file(std::string(TALVEN_TEST_DATA) + "/search/surveys.txt"));
        folder.make_folder("inv");
        // The block order and seed of the search whose results POLY1.mgn holds.
        const auto built =
            e2e::Run(folder, "inventory_builder", {"--order", "shuffled", "--seed", "5", "surveys.txt", "inv", "aro001"});
        ASSERT_EQ(built.status, 0) << built.errors;
    }

    // Runs results_to_vector and lists what it wrote with ogrinfo.
    std::vector<Feature> Convert(const std::string& results, const std::string& output,
                                 const std::string& inventory = "inv/aro001.inv") {
        // Only an exit status of 0 is expected here, and a failure does not stop the test. The
        // listing goes to listing.txt, which each call overwrites.
        const auto converted = e2e::Run(folder, "results_to_vector", {results, inventory, output});
        EXPECT_EQ(converted.status, 0) << converted.errors;
        const std::string command = "ogrinfo -ro -al " + e2e::Quoted(folder / output) + " > " +
                                    e2e::Quoted(folder / "listing.txt") + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << read_file(folder / "listing.txt");
        return Features(read_file(folder / "listing.txt"));
    }

    TempFolder folder;
};

// The search POLY1 of the end-to-end tests selected eight surveys in two areas; CB-90 crosses the
// 180-degree meridian between its points at 179 E and 178 W, at 15 S.
TEST_F(ResultsToVector, OneFeaturePerSelectedSurveyWithItsFieldsInBothFormats) {
    folder.write("POLY1.mgn", read_file(std::string(TALVEN_TEST_DATA) + "/search/expected/POLY1/POLY1.mgn"));
    // The same checks run on a GeoJSON output and on a GeoPackage output, so both formats must
    // give identical fields and geometry text.
    for (const std::string output : {"poly1.geojson", "poly1.gpkg"}) {
        const auto features = Convert("POLY1.mgn", output);
        std::vector<std::string> kelds;
        // at() throws if a feature has no keld field, which fails the test.
        for (const auto& feature : features) kelds.push_back(feature.fields.at("keld"));
        EXPECT_EQ(kelds, (std::vector<std::string>{"AB010001", "AB010002", "AB010003", "AB020002", "CD010001",
                                                   "EF010001", "EF010002", "GH010001"}))
            << output;
        // Checked after the key list so that a wrong count still shows which surveys came out.
        ASSERT_EQ(features.size(), 8u) << output;

        const Feature& crossing = features[4];
        // The track is cut at the meridian. The part going east ends at an added 180 -15 point,
        // and the next part starts at -180 -15.
        EXPECT_EQ(crossing.geometry,
                  "MULTILINESTRING ((175 -15,179 -15,180 -15),(-180 -15,-178 -15,-172 -15,-165 -15))")
            << output;
        const std::map<std::string, std::string> expected = {
            {"keld", "CD010001"},      {"survey_id", "CB-90"},       {"location", "2"},
            {"digital_records", "80"}, {"first_record", "1"},        {"last_record", "80"},
            {"volume", "0301"},        {"data_file", "CB90DAT"},     {"rule_navigation", "1"},
            {"rule_total_field", "2"}, {"rule_xyz_components", "2"}, {"rule_dhz_components", "0"},
            {"rule_residual_field", "0"}, {"rule_radiometrics", "0"}, {"search_key", "POLY1"},
            {"data_base", "aro001"},   {"data_kind", "INCL"},        {"date_added", "20000101"},
            {"availability", "66000"}, {"first_year", "1990"},       {"last_year", "1990"},
            {"track_miles", "200"},
            // As the search's lists show CB-90's miles inside the polygons.
            {"inside_miles_navigation", "130"}, {"inside_miles_total_field", "130"},
            {"inside_miles_xyz_components", "130"}, {"inside_miles_dhz_components", "0"},
            {"inside_miles_residual_field", "0"}, {"inside_miles_radiometrics", "0"},
        };
        EXPECT_EQ(crossing.fields, expected) << output;
        EXPECT_EQ(features[0].geometry, "MULTILINESTRING ((0 53,0 55,0 57,0 60,0 62))") << output;
    }
}

// A results line that selects records 100 to 300 of NS-71 gives its points 2 to 4 only.
TEST_F(ResultsToVector, TrackRunsFromTheFirstToTheLastSelectedRecord) {
    // The 7-character columns after the location give 400 records, first record 100 and last
    // record 300. The header leaves blank the place where TRK1's header gives DIGI.
    folder.write("PART1.mgn",
                 "Part of a track          PART1     0 100000000000 20260115      aro001\n"
                 "AB010001 NS-71       288    400    100    300 0101                      NS71DAT 122021\n"
                 "99999999 99999999\n");
    const auto features = Convert("PART1.mgn", "part.geojson");
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0].geometry, "MULTILINESTRING ((0 55,0 57,0 60))");
    EXPECT_EQ(features[0].fields.at("first_record"), "100");
    EXPECT_EQ(features[0].fields.at("last_record"), "300");
    // A blank data kind on the header comes back as an empty field rather than a missing one.
    EXPECT_EQ(features[0].fields.at("data_kind"), "");
}

// A ship-track results line keeps its 20 flags, and a "trk" block gives the records and miles of
// each component.
TEST_F(ResultsToVector, ShipTrackFlagsAndComponentMileages) {
    // POINT gives latitude then longitude, so "POINT  10 20" becomes "20 10" in the WKT. PAIRS
    // gives records and miles per component: 50 and 120, then 10 and 30, then 40 and 100, then
    // zeros.
    folder.write("tracks.txt",
                 "PROJECT SH01 Ship tracks\n"
                 "SURVEY SH010001\nIDENT  CR-01\nADDED  19990101\nAVAIL  22200\nVOLUME 0601\nFILE   CR01DAT\n"
                 "YEARS  1998 1999\nPAIRS  50 120 10 30 40 100 0 0 0 0\nFLAGS  10100000000000000001\n"
                 "POINT  10 20 022200 1\nPOINT  11 20 022200 50\nEND\n");
    const auto built = e2e::Run(folder, "inventory_builder", {"tracks.txt", "inv", "trk001"});
    ASSERT_EQ(built.status, 0) << built.errors;
    folder.write("TRK1.mgn",
                 "Ship track               TRK1      0 100000000000 20260115 DIGI trk001\n"
                 "SH010001 CR-01         2     50      1     50 0601 10100000000000000001 CR01DAT 111100\n"
                 "99999999 99999999\n");
    const auto features = Convert("TRK1.mgn", "trk1.geojson", "inv/trk001.inv");
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0].geometry, "MULTILINESTRING ((20 10,20 11))");
    const std::map<std::string, std::string> expected = {
        {"flags", "10100000000000000001"}, {"rule_bathymetry", "1"},      {"rule_magnetics", "1"},
        {"rule_gravity", "1"},             {"records_bathymetry", "50"},  {"miles_bathymetry", "120"},
        {"records_magnetics", "10"},       {"miles_magnetics", "30"},     {"records_gravity", "40"},
        {"miles_gravity", "100"},          {"records_cdp_seismic", "0"},  {"data_kind", "DIGI"},
        {"first_year", "1998"},            {"data_base", "trk001"},
    };
    // Only the listed fields are compared, so other fields of the feature may take any value.
    for (const auto& [name, value] : expected) EXPECT_EQ(features[0].fields.at(name), value) << name;
}

// An airborne survey of three flight lines, the third of one point inside the selection and the
// last one across the 180-degree meridian: each line is a part of its own, no straight track joins
// the end of one line to the start of the next, and the layer declares its geometry type. (ogrinfo
// writes "21.0" where other numbers of a part have decimals.)
TEST_F(ResultsToVector, FlightLinesArePartsOfTheirOwn) {
    // Point 6 takes part in no part of the expected geometry. Points 7 and 8 are split at the
    // meridian into two parts ending and starting at longitude 180 and -180.
    folder.write("lines.txt",
                 "PROJECT FL01 Flight lines\n"
                 "SURVEY FL010001\nIDENT  LINES\nADDED  20000101\nAVAIL  20000\nVOLUME 0101\nFILE   LINES\n"
                 "YEARS  2000 2000\n"
                 "POINT  10 20 120000 1\nPOINT  10 21 020000 2\nPOINT  10.1 21 020000 3\n"
                 "POINT  10.2 21 120000 4\nPOINT  10.2 20 020000 5\n"
                 "POINT  10.3 22 120000 6\n"
                 "POINT  11 179.5 120000 7\nPOINT  11 -179.5 020000 8\nEND\n");
    const auto built = e2e::Run(folder, "inventory_builder", {"lines.txt", "inv", "aro002"});
    ASSERT_EQ(built.status, 0) << built.errors;
    folder.write("LINES.mgn",
                 "Flight lines             LINES     0 100000000000 20260115      aro002\n"
                 "FL010001 LINES         2      8      1      8 0101                      LINES   100000\n"
                 "99999999 99999999\n");
    for (const std::string output : {"lines.geojson", "lines.gpkg"}) {
        const auto features = Convert("LINES.mgn", output, "inv/aro002.inv");
        ASSERT_EQ(features.size(), 1u) << output;
        EXPECT_EQ(features[0].geometry,
                  "MULTILINESTRING ((20 10,21 10,21.0 10.1),(21.0 10.2,20.0 10.2),(179.5 11.0,180 11),(-180 11,-179.5 11.0))")
            << output;
    }
    // The GeoPackage summary must declare a multi line string layer, which checks the declared
    // geometry type and not only the geometry values.
    const std::string command = "ogrinfo -ro -so " + e2e::Quoted(folder / "lines.gpkg") + " LINES > " +
                                e2e::Quoted(folder / "summary.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(read_file(folder / "summary.txt").find("Geometry: Multi Line String"), std::string::npos)
        << read_file(folder / "summary.txt");
}

TEST_F(ResultsToVector, WrongArgumentsAndInputsAreRefusedNamingTheFile) {
    folder.write("POLY1.mgn", read_file(std::string(TALVEN_TEST_DATA) + "/search/expected/POLY1/POLY1.mgn"));
    // NS-71's block is at 288; at 2 lies CB-90's.
    folder.write("MOVED.mgn",
                 "Moved                    MOVED     0 100000000000 20260115      aro001\n"
                 "AB010001 NS-71         2    400      1    400 0101                      NS71DAT 122021\n");
    // A non-digit in the location columns is reported by column range.
    folder.write("BAD.mgn",
                 "Bad                      BAD       0 100000000000 20260115      aro001\n"
                 "AB010001 NS-71       2x8    400      1    400 0101                      NS71DAT 122021\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 2 is used for usage errors and status 1 for failures of an input or output file.
    const std::vector<Case> cases = {
        {{}, 2, "expected RESULTS.mgn INVENTORY.inv OUTPUT"},
        {{"POLY1.mgn", "inv/aro001.inv", "out.shp"}, 2, "out.shp: the output must end in .gpkg, .geojson or .json"},
        {{"--layer", "POLY1.mgn", "inv/aro001.inv", "out.gpkg"}, 2, "unknown option --layer"},
        {{"NONE.mgn", "inv/aro001.inv", "out.gpkg"}, 1, "cannot open the results file NONE.mgn"},
        {{"POLY1.mgn", "inv/none.inv", "out.gpkg"}, 1, "cannot open the inventory inv/none.inv"},
        {{"MOVED.mgn", "inv/aro001.inv", "out.gpkg"}, 1,
         "ERROR in results file MOVED.mgn line 2: survey AB010001 is not at location 2 of inv/aro001.inv (it holds "
         "CD010001)"},
        {{"BAD.mgn", "inv/aro001.inv", "out.gpkg"}, 1, "ERROR in results file BAD.mgn line 2: columns 18-24"},
        {{"POLY1.mgn", "inv/aro001.inv", "no/such/folder/out.geojson"}, 1, "cannot create no/such/folder/out.geojson"},
    };
    for (const Case& c : cases) {
        const auto outcome = e2e::Run(folder, "results_to_vector", c.args);
        EXPECT_EQ(outcome.status, c.status) << outcome.errors;
        // Only a substring of the errors is matched, but it must carry the program name as its
        // prefix.
        EXPECT_NE(outcome.errors.find("results_to_vector: " + c.message), std::string::npos) << outcome.errors;
    }
    // --help succeeds and prints a usage example to the window, not to the errors.
    const auto help = e2e::Run(folder, "results_to_vector", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.window.find("example:\n  results_to_vector "), std::string::npos) << help.window;
}

}  // namespace
