// Track files into inventories, read back with the search's own inventory reader.
#include <gtest/gtest.h>
#include <lzma.h>
#include <zlib.h>

#include <cmath>
#include <algorithm>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "magscan/format/fixed_format.h"
#include "magscan/inventory/inventory_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vincenty.h"
#include "tools/tracks/track_import.h"

namespace {

using test_support::TempFolder;

// One block as the search reads it, with its whole track.
struct Block {
    BlockHead head;
    BlockBody body;
    HeaderText text;
    SquareList squares;
    std::vector<TrackPoint> points;
};

// Every block of an inventory in chain order.
std::vector<Block> ReadBlocks(const std::string& path, bool trk) {
    InventoryFile file;
    EXPECT_TRUE(file.open(path, 24));
    const InventoryHeader header = file.read_header();
    EXPECT_EQ(header.version, 40);
    std::vector<Block> blocks;
    for (std::int32_t location = header.loc1st; location != header.loceof;) {
        Block block;
        block.head = file.read_block_head(location);
        const Family family = trk ? Family::Trk : Family::Aro;
        block.body = file.read_block_body(location, family);
        file.read_header_text(location, block.text);
        block.squares = file.read_squares(location, family);
        for (std::int32_t n = 1;; ++n) {
            TrackPoint point;
            file.read_track_point(location, n, point);
            if (point.ends_track()) break;
            block.points.push_back(point);
        }
        location = block.head.next_location();
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::string Code(const TrackPoint& point) { return std::string(point.code.begin(), point.code.end()); }

tracks::ImportOptions Options(tracks::TrackFormat format) {
    tracks::ImportOptions options;
    options.format = format;
    options.date_added = 20260115;
    options.build.date_sorted = 20260115;
    return options;
}

// Expected values from tests/tools/mgd77t_expected.py, run on the raw files.
TEST(TrackImport, ShippedCruisesMatchTheirRawFiles) {
    struct Cruise {
        std::string keld, id, data_file;
        std::int32_t rows;
        std::int16_t year;
        std::int32_t track_miles;
        std::array<std::int32_t, 6> pairs;  // records and miles of bathymetry, magnetics, gravity
        std::map<std::int32_t, std::string> codes;  // point codes of some records
        std::string platform, project;
    };
    const Cruise cruises[] = {
        {"IMPT0001", "EW9704", "ew9704", 47880, 1997, 5070, {45337, 4965, 1833, 130, 22837, 2750},
         {{1, "100000"}, {2001, "020200"}, {10001, "020000"}, {32001, "000000"}},
         "Maurice Ewing", "Shallow Crustal Structure at a Slow Spreading Ridge"},
        {"IMPT0002", "78123006", "78123006", 44713, 1979, 6160, {11988, 1278, 30207, 4310, 7620, 1006},
         {{1, "100000"}, {2501, "002200"}, {10001, "000200"}, {12501, "020000"}},
         "Kana Keoki", "GALAPAGOS LEG III/DOWNHOLE II (DEPLOY).  KK78123006"},
    };
    TempFolder folder;
    const std::string data = std::string(TALVEN_SHARED_DATA) + "/mgd77t/";
    std::ostringstream notes;
    const auto summary = tracks::ImportTracks({data + "ew9704.m77t.xz", data + "78123006.m77t.xz"}, folder.path(),
                                              "trk001", Options(tracks::TrackFormat::Mgd77t), notes);
    EXPECT_EQ(notes.str(), "");
    EXPECT_EQ(summary.surveys, 2u);
    EXPECT_EQ(summary.points, 47880u + 44713u);

    const auto blocks = ReadBlocks(folder / "trk001.inv", true);
    ASSERT_EQ(blocks.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Cruise& cruise = cruises[i];
        const Block& block = blocks[i];
        SCOPED_TRACE(cruise.id);
        EXPECT_EQ(block.head.keld, cruise.keld);
        EXPECT_EQ(block.head.survey_id, fixed::A(cruise.id, 8));
        EXPECT_EQ(block.head.availability, "22200       ");
        EXPECT_EQ(block.head.volume, "    ");
        EXPECT_EQ(block.head.date_added(), 20260115);
        EXPECT_EQ(block.body.data_file, fixed::A(cruise.data_file, 8));
        EXPECT_EQ(block.body.first_year, cruise.year);
        EXPECT_EQ(block.body.last_year, cruise.year);
        EXPECT_EQ(block.body.digital_records[0], cruise.rows);
        EXPECT_EQ(block.body.miles[0], cruise.track_miles);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(block.body.digital_records[1 + c], cruise.pairs[2 * c]) << c;
            EXPECT_EQ(block.body.miles[1 + c], cruise.pairs[2 * c + 1]) << c;
        }
        ASSERT_EQ(block.points.size(), static_cast<std::size_t>(cruise.rows));
        for (const auto& [record, code] : cruise.codes) {
            EXPECT_EQ(block.points[record - 1].record, record);
            EXPECT_EQ(Code(block.points[record - 1]), code) << record;
        }
        // Platform and project stand where the search looks for platform and project words.
        EXPECT_EQ(block.text[1].substr(18, 21), fixed::A(cruise.platform, 21));
        EXPECT_EQ(block.text[2].substr(0, 58), fixed::A(cruise.project, 58));
    }
    EXPECT_EQ(blocks[0].text[0].substr(0, 42), "EW9704    Lamont-Doherty Earth Observatory");
    // The squares the header catalogue lists for EW9704 (IDS_10DEG) are those of its points.
    EXPECT_EQ(std::vector<std::int16_t>(blocks[0].squares.codes.begin(), blocks[0].squares.codes.begin() + blocks[0].squares.usable()),
              (std::vector<std::int16_t>{7104, 7105, 7204, 7205, 7206, 7207, 7302, 7303, 7304, 7307, 7308}));
}

// Two interleaved surveys: one across the 180-degree meridian with longitudes 0..360, a change of
// line, a missing-value mark and a row without a position; the other with a quoted name. Stretches
// along the equator (a degree is 60.108 nautical miles on the ellipsoid) and meridians (59.706 from
// 1 to 2 degrees north, 59.959 from 40 to 41 south). The file begins with the byte-order mark of
// spreadsheet exports.
const char* const kTracks =
    "\xEF\xBB\xBFname,line,lat,lon,mag,rad,when\n"
    "\"Survey, north\",L1,0,179.5,50012.5,,1999-05-01\n"
    "\"Survey, north\",L1,0,180.5,50013,12,1999-05-01\n"
    "\"Survey, north\",L2,1,-179.5,*,13,2000-01-02\n"
    "south,A,-40,20,,,\n"
    "\"Survey, north\",L2,2,-179.5,50014,,2000-01-02\n"
    "south,A,-41,20,1,,\n"
    "\"Survey, north\",L2,,,,,2001-07-07\n";

tracks::ImportOptions CsvOptions() {
    tracks::ImportOptions options = Options(tracks::TrackFormat::Delimited);
    options.columns.survey = "name";
    options.columns.lat = "LAT";  // names match without regard to case
    options.columns.lon = "lon";
    options.columns.line = "line";
    options.columns.date = "when";
    options.columns.components = {{1, "mag"}, {5, "rad"}};
    options.missing_values = {"*"};
    return options;
}

TEST(TrackImport, DelimitedTextOneSurveyPerName) {
    TempFolder folder;
    folder.write("tracks.csv", kTracks);
    std::ostringstream notes;
    const auto summary = tracks::ImportTracks({folder / "tracks.csv"}, folder.path(), "aro9", CsvOptions(), notes);
    EXPECT_EQ(notes.str(), "survey 'Survey, north' is identified by its first 8 characters\n");
    EXPECT_EQ(summary.rows, 7u);
    EXPECT_EQ(summary.points, 6u);

    const auto blocks = ReadBlocks(folder / "aro9  .inv", false);
    ASSERT_EQ(blocks.size(), 2u);
    const Block& north = blocks[0];
    EXPECT_EQ(north.head.keld, "IMPT0001");
    EXPECT_EQ(north.head.survey_id, "Survey, ");
    EXPECT_EQ(north.head.availability, "20002       ");
    EXPECT_EQ(north.body.data_file, "tracks  ");
    EXPECT_EQ(north.body.first_year, 1999);
    EXPECT_EQ(north.body.last_year, 2001);
    EXPECT_EQ(north.body.digital_records[0], 5);
    EXPECT_EQ(north.body.miles[0], 120);
    EXPECT_EQ(north.body.corner1_lon, 179);  // across the meridian: west of 180 ...
    EXPECT_EQ(north.body.corner2_lon, -179);  // ... to east of it
    EXPECT_EQ(north.text[0], fixed::A("Survey, north  from tracks", 80));
    struct Point {
        std::string code;
        std::int16_t stretch;
        std::int32_t lon, record;
    };
    const Point expected[] = {
        {"120000", 0, 1795000, 1}, {"020002", 601, -1795000, 2}, {"100002", 0, -1795000, 3}, {"020000", 597, -1795000, 4}};
    ASSERT_EQ(north.points.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Code(north.points[i]), expected[i].code) << i;
        EXPECT_EQ(north.points[i].stretch, expected[i].stretch) << i;
        EXPECT_EQ(north.points[i].lon, expected[i].lon) << i;
        EXPECT_EQ(north.points[i].record, expected[i].record) << i;
    }
    const Block& south = blocks[1];
    EXPECT_EQ(south.head.keld, "IMPT0002");
    EXPECT_EQ(south.head.survey_id, "south   ");
    EXPECT_EQ(south.head.availability, "20000       ");
    EXPECT_EQ(south.body.first_year, 0);
    ASSERT_EQ(south.points.size(), 2u);
    EXPECT_EQ(south.points[1].stretch, 600);
    EXPECT_EQ(test_support::read_file(folder / "aro9  .cod"), "IMPT Imported tracks\nZZZZ                \n");
}

// A track of `count` points from (lat, lon), each `step` nautical miles on from the one before,
// heading `heading` degrees east of north and turning `turn` degrees at every point, as rows
// "name,line,lat,lon" (positions with 7 decimals, which the import rounds to 4).
std::string TrackRows(const std::string& name, const std::string& line, double lat, double lon, int count,
                      double step, double heading, double turn) {
    constexpr double rad = std::numbers::pi / 180.0;
    std::ostringstream rows;
    rows.precision(7);
    rows << std::fixed;
    for (int i = 0; i < count; ++i) {
        rows << name << ',' << line << ',' << lat << ',' << lon << '\n';
        lat += step / 60.0 * std::cos(heading * rad);
        lon += step / 60.0 * std::sin(heading * rad) / std::cos(lat * rad);
        heading += turn;
    }
    return rows.str();
}

// Checks a survey's stored stretches against the geodesics between its stored positions, worked
// out apart: the stretches of every run of consecutive points add up to the run's length within a
// tenth of a mile, the whole track's within half a tenth, and each line begins without a stretch
// and with the line-start mark. Returns the true length.
double CheckStretches(const Block& block, const std::vector<std::size_t>& line_starts) {
    const std::vector<TrackPoint>& points = block.points;
    std::vector<double> true_miles(points.size() + 1, 0.0);  // up to and including point i - 1
    std::vector<std::int64_t> stored(points.size() + 1, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool starts = std::find(line_starts.begin(), line_starts.end(), i) != line_starts.end();
        EXPECT_EQ(points[i].code[0], starts ? '1' : '0') << i;
        if (starts) {
            EXPECT_EQ(points[i].stretch, 0) << i;
        }
        const double step = starts ? 0.0
                                   : test_support::VincentyMiles(points[i - 1].lat / 1e4, points[i - 1].lon / 1e4,
                                                                 points[i].lat / 1e4, points[i].lon / 1e4);
        true_miles[i + 1] = true_miles[i] + step;
        stored[i + 1] = stored[i] + points[i].stretch;
    }
    double worst_run = 0.0;
    for (std::size_t first = 0; first < points.size(); first += 7)
        for (std::size_t end = first + 1; end <= points.size(); ++end)
            worst_run = std::max(worst_run, std::abs((stored[end] - stored[first]) / 10.0 - (true_miles[end] - true_miles[first])));
    EXPECT_LE(worst_run, 0.1 + 1e-6);
    EXPECT_LE(std::abs(stored.back() / 10.0 - true_miles.back()), 0.05 + 1e-6);
    EXPECT_EQ(block.body.miles[0], std::llround(stored.back() / 10.0));
    return true_miles.back();
}

// A dense airborne line (points 5 m apart, 4,000 of them), a survey of two lines whose turn between
// them is not surveyed, and a cruise of 0.15-mile steps on a curve: rounding every stretch on its
// own would store the first as 0 miles and skew the last by a third.
TEST(TrackImport, StoredStretchesAddUpToTheGeodesicLength) {
    TempFolder folder;
    const double five_metres = 5.0 / 1852.0;
    folder.write("tracks.csv", "name,line,lat,lon\n" + TrackRows("dense", "1", 54.0, -2.0, 4000, five_metres, 40.0, 0.0) +
                                   TrackRows("lines", "A", -33.0, 151.0, 300, 0.3, 90.0, 0.0) +
                                   TrackRows("lines", "B", -33.05, 152.0, 300, 0.3, 270.0, 0.0) +
                                   TrackRows("cruise", "1", 10.0, 179.0, 1000, 0.15, 60.0, 0.2));
    std::ostringstream notes;
    tracks::ImportOptions options = CsvOptions();
    options.columns.date.clear();
    options.columns.components.clear();
    tracks::ImportTracks({folder / "tracks.csv"}, folder.path(), "aro9", options, notes);
    const auto blocks = ReadBlocks(folder / "aro9  .inv", false);
    ASSERT_EQ(blocks.size(), 3u);

    SCOPED_TRACE("dense");
    const double dense = CheckStretches(blocks[0], {0});
    // Positions kept to 0.0001 degree make the line a staircase a little longer than 20,000 m.
    EXPECT_GT(dense, 4000 * five_metres * 0.99);
    SCOPED_TRACE("two lines");
    const double lines = CheckStretches(blocks[1], {0, 300});
    EXPECT_NEAR(lines, 2 * 299 * 0.3, 1.5);  // without the 39-mile turn between the lines
    SCOPED_TRACE("cruise");
    const double cruise = CheckStretches(blocks[2], {0});
    EXPECT_NEAR(cruise, 999 * 0.15, 1.5);
}

// Thinning a dense line to a point every 0.05 miles keeps the summed stretches (so every run
// between kept points keeps its length), the source record numbers, each line's first point, and
// the last point before a change of the observed components.
TEST(TrackImport, ThinningKeepsTheLengthAndTheMarks) {
    TempFolder folder;
    std::string rows = "name,line,lat,lon,mag\n";
    const std::string dense = TrackRows("s", "1", 54.0, -2.0, 3000, 5.0 / 1852.0, 40.0, 0.0) +
                              TrackRows("s", "2", 54.2, -2.0, 1000, 5.0 / 1852.0, 90.0, 0.0);
    std::istringstream lines(dense);
    std::string line;
    for (int i = 0; std::getline(lines, line); ++i)  // magnetics observed on rows 1000 to 1999 only
        rows += line + "," + (i >= 1000 && i < 2000 ? "50000" : "") + "\n";
    folder.write("dense.csv", rows);
    tracks::ImportOptions options = CsvOptions();
    options.columns.date.clear();
    options.columns.components = {{1, "mag"}};
    std::ostringstream notes;
    tracks::ImportTracks({folder / "dense.csv"}, folder.make_folder("all"), "aro9", options, notes);
    options.thin_miles = 0.05;
    const auto summary = tracks::ImportTracks({folder / "dense.csv"}, folder.make_folder("thin"), "aro9", options, notes);
    const auto all = ReadBlocks(folder / "all/aro9  .inv", false).at(0);
    const auto thin = ReadBlocks(folder / "thin/aro9  .inv", false).at(0);
    EXPECT_EQ(summary.rows, 4000u);
    EXPECT_EQ(summary.points, thin.points.size());
    // 5 m a point, 92.6 m a kept point (positions kept to 0.0001 degree make the line a staircase
    // of about 26 km).
    EXPECT_LT(thin.points.size(), 4000u / 10);
    EXPECT_GT(thin.points.size(), 4000u / 20);

    // Every kept point is a source point; the stretches of the points left out before it are
    // added to its own, so the stored running length at every kept point is the same.
    std::map<std::int32_t, std::int64_t> running;  // record -> stored tenths up to it
    std::int64_t total = 0;
    for (const auto& point : all.points) running[point.record] = total += point.stretch;
    std::int64_t kept_total = 0;
    for (const auto& point : thin.points) {
        kept_total += point.stretch;
        ASSERT_TRUE(running.count(point.record)) << point.record;
        EXPECT_EQ(kept_total, running[point.record]) << point.record;
    }
    EXPECT_EQ(thin.body.miles[0], all.body.miles[0]);
    EXPECT_EQ(thin.body.digital_records[0], 4000);
    // The component's records are rows; its miles are those of the same stretches.
    EXPECT_EQ(thin.body.digital_records[1], 0);  // an "aro" block holds no pairs
    const auto kept = [&](std::int32_t record) {
        return std::any_of(thin.points.begin(), thin.points.end(), [&](const TrackPoint& p) { return p.record == record; });
    };
    // Lines begin at 1 and 3001; 1000 and 2000 are the last points before the components change,
    // so that no kept stretch sums stretches of other components; 3000 and 4000 end lines.
    for (std::int32_t record : {1, 1000, 2000, 3000, 3001, 4000}) EXPECT_TRUE(kept(record)) << record;
    for (const auto& point : thin.points)
        EXPECT_EQ(point.code[0], point.record == 1 || point.record == 3001 ? '1' : '0') << point.record;
}

// A file without a survey column takes --survey-name; a 0/1 flag column marks the component
// observed only where it is not 0 (--observed nonzero); a row without a position in the middle of
// the track is a record, counted apart in the summary.
TEST(TrackImport, SurveyNameFlagColumnsAndRowsWithoutPosition) {
    TempFolder folder;
    folder.write("flags.csv", "lat,lon,mag_ok\n10,20,1\n10.1,20,0\n,,1\n10.2,20,0.0\n10.3,20,1\n");
    tracks::ImportOptions options = Options(tracks::TrackFormat::Delimited);
    options.survey_name = "FLIGHT7";
    options.columns.lat = "lat";
    options.columns.lon = "lon";
    options.columns.components = {{1, "mag_ok"}};
    options.observed_nonzero = true;
    std::ostringstream notes;
    const auto summary = tracks::ImportTracks({folder / "flags.csv"}, folder.path(), "aro9", options, notes);
    EXPECT_EQ(summary.rows, 5u);
    EXPECT_EQ(summary.points, 4u);
    EXPECT_EQ(summary.unpositioned, 1u);
    const auto blocks = ReadBlocks(folder / "aro9  .inv", false);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].head.survey_id, "FLIGHT7 ");
    std::vector<std::string> codes;
    for (const auto& point : blocks[0].points) codes.push_back(Code(point));
    EXPECT_EQ(codes, (std::vector<std::string>{"120000", "000000", "000000", "020000"}));
    EXPECT_EQ(blocks[0].points[3].record, 5);

    options.survey_name.clear();
    options.columns.survey = "lat";
    try {
        options.survey_name = "X";
        tracks::ImportTracks({folder / "flags.csv"}, folder.path(), "aro9", options, notes);
        ADD_FAILURE() << "no error";
    } catch (const builder::InputError& error) {
        EXPECT_STREQ(error.what(), "--survey and --survey-name exclude each other");
    }
}

// The inventory keeps 8 characters of a survey's name: two names that would share them are an
// error naming both, unless --short-ids gives the longer names identifiers of their own.
TEST(TrackImport, LongSurveyNamesThatWouldShareAnIdentifier) {
    TempFolder folder;
    folder.write("long.csv", "name,lat,lon\nNORTHSEA_1998,55,2\nNORTHSEA_1998,55.1,2\nNORTHSEA_1999,56,3\nSHORT,1,1\n");
    tracks::ImportOptions options = Options(tracks::TrackFormat::Delimited);
    options.columns.survey = "name";
    options.columns.lat = "lat";
    options.columns.lon = "lon";
    std::ostringstream notes;
    try {
        tracks::ImportTracks({folder / "long.csv"}, folder.path(), "aro9", options, notes);
        ADD_FAILURE() << "no error";
    } catch (const builder::InputError& error) {
        EXPECT_STREQ(error.what(), "surveys 'NORTHSEA_1998' and 'NORTHSEA_1999' would share the identifier 'NORTHSEA' "
                                   "(the inventory keeps 8 characters): rename one, or --short-ids makes unique "
                                   "identifiers");
    }
    options.short_ids = true;
    notes.str("");
    tracks::ImportTracks({folder / "long.csv"}, folder.path(), "aro9", options, notes);
    EXPECT_EQ(notes.str(), "survey 'NORTHSEA_1998' is identified as 'NORT0001'\n"
                           "survey 'NORTHSEA_1999' is identified as 'NORT0002'\n");
    const auto blocks = ReadBlocks(folder / "aro9  .inv", false);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].head.survey_id, "NORT0001");
    EXPECT_EQ(blocks[1].head.survey_id, "NORT0002");
    EXPECT_EQ(blocks[2].head.survey_id, "SHORT   ");
    EXPECT_EQ(blocks[1].text[0].substr(0, 30), fixed::A("NORTHSEA_1999  from long", 30));  // the full name
}

void WriteGzip(const std::string& path, const std::string& text) {
    gzFile file = gzopen(path.c_str(), "wb");
    // Two members, as concatenated gzip files have.
    gzwrite(file, text.data(), static_cast<unsigned>(text.size() / 2));
    gzclose(file);
    file = gzopen(path.c_str(), "ab");
    gzwrite(file, text.data() + text.size() / 2, static_cast<unsigned>(text.size() - text.size() / 2));
    gzclose(file);
}

void WriteXz(const std::string& path, const std::string& text) {
    std::vector<std::uint8_t> packed(text.size() + 1024);
    std::size_t size = 0;
    ASSERT_EQ(lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const std::uint8_t*>(text.data()),
                                      text.size(), packed.data(), &size, packed.size()),
              LZMA_OK);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(size));
}

TEST(TrackImport, CompressedInputGivesTheSameInventory) {
    TempFolder folder;
    folder.write("plain/tracks.csv", kTracks);
    folder.make_folder("gz");
    folder.make_folder("xz");
    WriteGzip(folder / "gz/tracks.csv.gz", kTracks);
    WriteXz(folder / "xz/tracks.csv.xz", kTracks);
    std::ostringstream notes;
    for (const char* kind : {"plain/tracks.csv", "gz/tracks.csv.gz", "xz/tracks.csv.xz"}) {
        const std::string out = folder.make_folder(std::string("out-") + kind[0]);
        tracks::ImportTracks({folder / kind}, out, "aro9", CsvOptions(), notes);
    }
    const std::string plain = test_support::read_file(folder / "out-p/aro9  .inv");
    EXPECT_EQ(plain.size(), 24u * (1 + 96 + 94));  // header, blocks of 4 and 2 points
    EXPECT_EQ(test_support::read_file(folder / "out-g/aro9  .inv"), plain);
    EXPECT_EQ(test_support::read_file(folder / "out-x/aro9  .inv"), plain);

    folder.write("gz/cut.csv.gz", test_support::read_file(folder / "gz/tracks.csv.gz").substr(0, 40));
    EXPECT_THROW(tracks::ImportTracks({folder / "gz/cut.csv.gz"}, folder.path(), "aro9", CsvOptions(), notes),
                 builder::InputError);
}

TEST(TrackImport, BadRowsStopTheImportOrAreSkipped) {
    struct Case {
        std::string row;
        std::string message;
    };
    const Case cases[] = {
        {"a,L,abc,1,,,", "latitude 'abc' is not a number"},
        {"a,L,91,1,,,", "latitude 91 lies outside -90..90"},
        {"a,L,1,361,,,", "longitude 361 lies outside -180..360"},
        {"a,L,1,,,,", "a latitude without longitude"},
        {",L,1,1,,,", "no survey identifier"},
        {"\"a,L,1,1,,,", "a quoted field lacks its closing quote"},
        {"a,L,1,1,,,May 99", "date 'May 99' does not begin with a four-digit year"},
        {"a,L,0,60,,,", "the position lies 3606 nautical miles from the one before (a stretch holds at most 3276.7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        TempFolder folder;
        folder.write("t.csv", "name,line,lat,lon,mag,rad,when\na,L,0,0,,,\n" + c.row + "\na,L,0,1,,,\n");
        std::ostringstream notes;
        try {
            tracks::ImportTracks({folder / "t.csv"}, folder.path(), "aro9", CsvOptions(), notes);
            ADD_FAILURE() << "no error";
        } catch (const builder::InputError& error) {
            EXPECT_EQ(error.what(), folder / "t.csv" + ":3: " + c.message);
        }
        auto options = CsvOptions();
        options.skip_bad = true;
        const auto summary = tracks::ImportTracks({folder / "t.csv"}, folder.path(), "aro9", options, notes);
        EXPECT_EQ(summary.skipped_rows, 1u);
        EXPECT_EQ(summary.points, 2u);
        EXPECT_EQ(notes.str(), "skipped " + folder / "t.csv" + ":3: " + c.message + "\n");
    }
}

TEST(TrackImport, UnusableArgumentsAndFiles) {
    TempFolder folder;
    folder.write("t.csv", "name,latitude,lon\na,1,1\n");
    std::ostringstream notes;
    const auto message = [&](const std::vector<std::string>& files, const std::string& database,
                             const tracks::ImportOptions& options) {
        try {
            tracks::ImportTracks(files, folder.path(), database, options, notes);
        } catch (const builder::InputError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message({folder / "t.csv"}, "aro9", CsvOptions()),
              folder / "t.csv" + ":1: no column 'LAT' in the header line (columns: name, latitude, lon)");
    EXPECT_EQ(message({folder / "none.csv"}, "aro9", CsvOptions()), "cannot open " + folder / "none.csv");
    EXPECT_EQ(message({folder / "t.csv"}, "aro001", Options(tracks::TrackFormat::Mgd77t)),
              "MGD77T cruises go into a \"trk\" inventory: the data base code must begin with \"trk\"");
    auto options = CsvOptions();
    options.columns.components = {{6, "mag"}};
    EXPECT_EQ(message({folder / "t.csv"}, "aro9", options), "component 6 of column 'mag' is not 1 to 5");
    options = CsvOptions();
    options.project_code = "TOOLONG";
    EXPECT_EQ(message({folder / "t.csv"}, "aro9", options), "project code 'TOOLONG' must have 1 to 4 characters");
}

}  // namespace
