// extract_data on what import_tracks stored: the shipped cruises searched with a polygon and
// given back as their source lines, checked against the source files read here on their own; a
// CSV of typed columns given back with its values and names; the store as GDAL sees it; and
// results that do not belong to the store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tests/e2e/program_runner.h"
#include "tests/support/source_lines.h"

namespace {

using test_support::Joined;
using test_support::read_file;
using test_support::TempFolder;

// Checks what extract_data writes back from a store that import_tracks built. The fixture imports
// two MGD77T cruises as data base trk001, runs a polygon search with magscan, and reads record
// numbers from the EW9704 line of the results. It also reads that cruise's source lines through
// xz. Each test then runs extract_data against those results and compares the output with text
// built here from the source lines, or with what ogrinfo reports. A second suite does the same
// with a CSV import of typed columns. Both suites skip when ogrinfo is not installed.
const std::string kCruises = std::string(TALVEN_SHARED_DATA) + "/mgd77t/";

struct LonLat {
    double lon, lat;
};
// The polygon of the search, as its criteria file gives it.
const std::vector<LonLat> kPolygon = {{-65, 20}, {-65, 26}, {-60, 26}, {-57, 23}, {-57, 20}};

// Splits a line at every tab, with nothing removed. An empty line gives one empty field, and
// "a\t\tb" gives "a", "", "b".
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// The plain crossing-number test, on positions rounded to the 4 decimals an inventory keeps.
bool Inside(double lon, double lat) {
    // Rounding before the test keeps a point that lies within a rounding step of an edge on the
    // same side the inventory puts it, for example -60.00004 becomes -60.0000.
    lon = std::round(lon * 1e4) / 1e4;
    lat = std::round(lat * 1e4) / 1e4;
    bool inside = false;
    // j trails i by one vertex, starting at the last one, so the closing edge from the last vertex
    // back to the first is tested too.
    for (std::size_t i = 0, j = kPolygon.size() - 1; i < kPolygon.size(); j = i++) {
        const LonLat a = kPolygon[i], b = kPolygon[j];
        // The first condition holds only when the edge crosses the point's latitude, so b.lat -
        // a.lat is never zero in the division. A crossing strictly east of the point flips the
        // result, so an odd count of crossings means inside.
        if ((a.lat > lat) != (b.lat > lat) && lon < a.lon + (lat - a.lat) * (b.lon - a.lon) / (b.lat - a.lat))
            inside = !inside;
    }
    return inside;
}

// ogrinfo's own exit status decides this, and its output is discarded.
bool HaveGdalTools() { return std::system("ogrinfo --version > /dev/null 2>&1") == 0; }

// Runs the command from inside the folder with stdout and stderr both sent to shell.txt, which
// each call overwrites. A nonzero status fails the test without stopping it, and the output is
// returned either way.
std::string Shell(const TempFolder& folder, const std::string& command) {
    const std::string output = folder / "shell.txt";
    const std::string line = "cd " + e2e::Quoted(folder.path()) + " && " + command + " > " + e2e::Quoted(output) + " 2>&1";
    EXPECT_EQ(std::system(line.c_str()), 0) << command << "\n" << read_file(output);
    return read_file(output);
}

class ExtractData : public ::testing::Test {
protected:
    // GTEST_SKIP here also skips the test body. A failed ASSERT ends SetUp and leaves first, last
    // and source at their defaults.
    void SetUp() override {
        if (!HaveGdalTools()) GTEST_SKIP() << "ogrinfo is not installed (Debian package gdal-bin)";
        folder.make_folder("inv");
        folder.make_folder("work");
        const auto imported = e2e::Run(folder, "import_tracks",
                                       {"--format", "mgd77t", "inv", "trk001", kCruises + "ew9704.m77t.xz",
                                        kCruises + "78123006.m77t.xz"});
        ASSERT_EQ(imported.status, 0) << imported.errors;
        // The criteria file lists each vertex latitude first, the reverse of kPolygon's order.
        folder.write("work/STRETCH.cri",
                     " KEY\nSTRETCH\n DATA\ntrk001 Imported cruises\n+POLY\n"
                     "20 -65\n26 -65\n26 -60\n23 -57\n20 -57\n99 0\n99 0\n END\n");
        // magscan's status is not checked here. The assertion on its results file stands in for
        // it.
        e2e::Run(folder, "magscan", {"trk001", "STRETCH", "inv", "work"});
        results = read_file(folder / "work/STRETCH.mgn");
        // Looks for the results line of survey IMPT0001 by its key at the start of a line.
        const std::size_t line = results.find("\nIMPT0001");
        ASSERT_NE(line, std::string::npos) << results;
        // On that line the first selected record sits in columns 31-37 and the last in columns
        // 38-44, each right-aligned in 7 characters.
        first = std::stoi(results.substr(line + 1 + 31, 7));
        last = std::stoi(results.substr(line + 1 + 38, 7));
        // Reads the whole cruise, so source can be indexed directly by record number.
        source = test_support::XzLines(kCruises + "ew9704.m77t.xz", folder);
        ASSERT_FALSE(source.empty()) << "xz cannot read " << kCruises << "ew9704.m77t.xz";
    }

    TempFolder folder;
    std::string results;
    int first = 0, last = 0;
    std::vector<std::string> source;  // the header line, then record n on line n
};

TEST_F(ExtractData, Mgd77tGivesBackTheSourceLinesOfTheRangeByteForByte) {
    ASSERT_LT(first, last);
    const std::string text = test_support::RangeText(source, first, last);
    // Guards the byte-for-byte check below: it proves the expected text still contains CR LF, so
    // extract_data cannot pass by normalising line ends.
    ASSERT_NE(text.find("\r\n"), std::string::npos);  // the cruise's lines end in CR LF, and keep it

    const auto one = e2e::Run(folder, "extract_data", {"work/STRETCH.mgn", "inv/trk001.gpkg", "STRETCH.m77t"});
    EXPECT_EQ(one.status, 0) << one.errors;
    EXPECT_TRUE(read_file(folder / "STRETCH.m77t") == text);
    // With 250000 bytes written, for example, the ratio is 0.25 / 0.5, printed as "0.50".
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%.2f", static_cast<double>(text.size()) / 1e6 / 0.5);
    EXPECT_EQ(one.window, "STRETCH.m77t: 1 survey, " + std::to_string(last - first + 1) + " records, " +
                              std::to_string(text.size()) + " bytes\nthe search estimated 0.5 Megabytes; written " +
                              ratio + " times that\n");

    // A folder: one file per survey, named after it.
    const auto folder_run = e2e::Run(folder, "extract_data", {"work/STRETCH.mgn", "inv/trk001.gpkg", "out/"});
    EXPECT_EQ(folder_run.status, 0) << folder_run.errors;
    EXPECT_TRUE(read_file(folder / "out/EW9704.m77t") == text);
}

TEST_F(ExtractData, InsideKeepsTheRecordsAPlainPointInPolygonTestKeeps) {
    // Builds the expected output as the header line followed by each record in the range that the
    // independent Inside test keeps, in source order.
    std::vector<std::string> expected = {source[0]};
    for (int record = first; record <= last; ++record) {
        const auto fields = Fields(source[static_cast<std::size_t>(record)]);
        // Field 5 is passed as the longitude and field 4 as the latitude.
        if (Inside(std::stod(fields[5]), std::stod(fields[4]))) expected.push_back(source[static_cast<std::size_t>(record)]);
    }
    // The two bounds make the check meaningful: more than 1000 records are kept, yet fewer than
    // the header plus all last - first + 1 records, so at least one record of the range is
    // dropped.
    ASSERT_GT(expected.size(), 1000u);
    ASSERT_LT(expected.size(), static_cast<std::size_t>(last - first + 2));
    // --inside takes no polygon argument, so it must find the polygons itself.
    const auto run = e2e::Run(folder, "extract_data", {"--inside", "work/STRETCH.mgn", "inv/trk001.gpkg", "in.m77t"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");  // the criteria file beside the results gave the polygons
    EXPECT_TRUE(read_file(folder / "in.m77t") == Joined(expected));
}

TEST_F(ExtractData, TheStoreIsAGeoPackageWithItsSpatialIndex) {
    // -so prints only the layer summary, with its geometry type, feature count and field types,
    // and no features.
    const std::string layer = Shell(folder, "ogrinfo -ro -so inv/trk001.gpkg records");
    EXPECT_NE(layer.find("Geometry: Point"), std::string::npos) << layer;
    EXPECT_NE(layer.find("Feature Count: 92593"), std::string::npos) << layer;
    EXPECT_NE(layer.find("source_line: String"), std::string::npos) << layer;
    EXPECT_NE(layer.find("MAG_TOT: Real"), std::string::npos) << layer;
    // HaveSpatialIndex is queried through SQL, and ogrinfo prints the single integer result as
    // "(Integer) = 1".
    const std::string index =
        Shell(folder, "ogrinfo -ro inv/trk001.gpkg -sql \"SELECT HasSpatialIndex('records', 'geom')\"");
    EXPECT_NE(index.find("(Integer) = 1"), std::string::npos) << index;
    // A spatial filter goes through the index: the records of the polygon's box.
    const std::string box = Shell(folder, "ogrinfo -ro -so -spat -65 20 -57 26 inv/trk001.gpkg records");
    EXPECT_NE(box.find("Feature Count: "), std::string::npos) << box;
    const char* validator = "/usr/lib/python3/dist-packages/osgeo_utils/samples/validate_gpkg.py";
    // The GPKG validator runs only where the GDAL Python samples are installed. When it does run,
    // a nonzero exit from it fails the test through Shell.
    if (std::system(("test -f " + std::string(validator)).c_str()) == 0)
        Shell(folder, "/usr/bin/python3 " + std::string(validator) + " inv/trk001.gpkg");
}

TEST_F(ExtractData, ResultsOfAnotherDataBaseOrSurveyAreRefused) {
    std::string other_base = results;
    // The first "trk001" in the results is replaced, which is the data base named on the header
    // line.
    other_base.replace(other_base.find("trk001"), 6, "trk002");
    folder.write("work/BASE.mgn", other_base);
    std::string other_survey = results;
    // Changes only the 8-character survey key on the line, keeping the rest of the line as it was.
    other_survey.replace(other_survey.find("\nIMPT0001") + 1, 8, "IMPT0009");
    folder.write("work/SURVEY.mgn", other_survey);
    std::string other_count = results;
    // Overwrites the record count in columns 24-30 with a right-aligned 7-character value that
    // differs from the count the store holds.
    other_count.replace(other_count.find("\nIMPT0001") + 1 + 24, 7, "  47000");
    folder.write("work/COUNT.mgn", other_count);
    struct Case {
        std::string results, message;
    };
    const std::vector<Case> cases = {
        {"work/BASE.mgn", "extract_data: work/BASE.mgn is a search of data base trk002, but inv/trk001.gpkg holds the "
                          "records of data base trk001\n"},
        {"work/SURVEY.mgn", "extract_data: work/SURVEY.mgn line 7: survey IMPT0009 (EW9704) is not in inv/trk001.gpkg\n"},
        {"work/COUNT.mgn", "extract_data: work/COUNT.mgn line 7: survey IMPT0001 (EW9704) with 47000 records is EW9704 "
                           "with 47880 records in inv/trk001.gpkg: the store belongs to another import\n"},
    };
    // Each case must fail with status 1, print exactly its message, and leave no output file
    // behind.
    for (const auto& c : cases) {
        const auto run = e2e::Run(folder, "extract_data", {c.results, "inv/trk001.gpkg", "x.m77t"});
        EXPECT_EQ(run.status, 1) << c.results;  // a failure of the input, not of the command line
        EXPECT_EQ(run.errors, c.message);
        EXPECT_FALSE(folder.exists("x.m77t")) << c.results;
    }
}

// Integers, decimals, empty values, text with commas and quotes, and an identifier with leading
// zeros, which stays text.
TEST(ExtractDataCsv, TypedColumnsComeBackWithTheirValuesAndNames) {
    if (!HaveGdalTools()) GTEST_SKIP() << "ogrinfo is not installed (Debian package gdal-bin)";
    TempFolder folder;
    folder.make_folder("inv");
    folder.make_folder("work");
    // The rows cover an empty Spare value, a quoted Note with a comma, a quoted Note with doubled
    // quotes, an empty Code in the third row, and Code values with leading zeros.
    folder.write("flights.csv",
                 "Flight,Line,Lat,Lon,Count,Value,Spare,Note,Code\n"
                 "A1,10,60.0,5.0,3,51000.25,,plain,0042\n"
                 "A1,10,60.1,5.0,-4,-0.5,7,\"with, comma\",0043\n"
                 "A1,20,60.2,5.1,12,1e3,,\"say \"\"hi\"\"\",\n"
                 "B2,1,61.0,6.0,0,2.50,,,0001\n");
    // The Flight column names the survey and Line the flight line. Value is mapped as component 1.
    const auto imported = e2e::Run(folder, "import_tracks",
                                   {"--format", "csv", "--survey", "Flight", "--line", "Line", "--lat", "Lat", "--lon",
                                    "Lon", "--component", "1=Value", "inv", "aro001", "flights.csv"});
    ASSERT_EQ(imported.status, 0) << imported.errors;
    // The criteria file gives no polygon, so the search takes every record of aro001.
    folder.write("work/ALL.cri", " KEY\nALL\n DATA\naro001 Flights\n END\n");
    e2e::Run(folder, "magscan", {"aro001", "ALL", "inv", "work"});

    const auto csv = e2e::Run(folder, "extract_data", {"work/ALL.mgn", "inv/aro001.gpkg", "all.csv"});
    EXPECT_EQ(csv.status, 0) << csv.errors;
    // The decimals come back as the shortest text of the same value (1e3 as 1000, 2.50 as 2.5).
    EXPECT_EQ(read_file(folder / "all.csv"),
              "Flight,Line,Lat,Lon,Count,Value,Spare,Note,Code\n"
              "A1,10,60,5,3,51000.25,,plain,0042\n"
              "A1,10,60.1,5,-4,-0.5,7,\"with, comma\",0043\n"
              "A1,20,60.2,5.1,12,1000,,\"say \"\"hi\"\"\",\n"
              "B2,1,61,6,0,2.5,,,0001\n");

    // A .gpkg output is written from the same results, and its typed fields are then read back
    // with ogrinfo.
    const auto layer = e2e::Run(folder, "extract_data", {"work/ALL.mgn", "inv/aro001.gpkg", "all.gpkg"});
    EXPECT_EQ(layer.status, 0) << layer.errors;
    const std::string listing = Shell(folder, "ogrinfo -ro -al all.gpkg");
    // The listing must show integer columns as Integer64, Code as String so that 0043 keeps its
    // zeros, and the --line column again as the String field flight_line. The point is written
    // with the longitude first.
    for (const std::string field : {"Count (Integer64) = -4", "Value (Real) = -0.5", "Note (String) = with, comma",
                                    "Code (String) = 0043", "Note (String) = say \"hi\"", "Line (Integer64) = 20",
                                    "survey (String) = B2", "record (Integer) = 3", "flight_line (String) = 20",
                                    "POINT (5.1 60.2)"})
        EXPECT_NE(listing.find(field), std::string::npos) << field << "\n" << listing;
    EXPECT_EQ(listing.find("Spare (Integer64) = 0"), std::string::npos);  // empty stays empty

    // An .m77t output is refused for a store built from CSV. The status is 1, the same as for
    // other input failures.
    const auto refused = e2e::Run(folder, "extract_data", {"work/ALL.mgn", "inv/aro001.gpkg", "all.m77t"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "extract_data: inv/aro001.gpkg keeps no MGD77T lines (its records come from csv files): "
                              "choose --format csv, gpkg or geojson\n");
}

}  // namespace
