// The record store written and read back: its packed spatial index checked by SQLite's own
// R-tree check and against a scan of the points, its field names, typed values, and a store
// that was not finished.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tools/lib/survey_input.h"
#include "tools/store/store_reader.h"
#include "tools/store/store_writer.h"

namespace {

using namespace record_store;
using test_support::TempFolder;

StoreSetup StoreSetupOf(std::vector<StoreColumn> columns = {}) {
    StoreSetup setup;
    setup.data_base = "aro001";
    setup.format = "csv";
    setup.import_date = 20261217;
    setup.columns = std::move(columns);
    return setup;
}

// A track that wanders: every point distinct, neighbours close, the whole spread over degrees.
void TrackPoint(int i, double& lon, double& lat) {
    lon = -179.5 + std::fmod(i * 0.0137, 359.0);
    lat = -60.0 + 50.0 * std::sin(i * 0.001) + (i % 7) * 0.01;
}

struct Query {
    sqlite3* db = nullptr;
    explicit Query(const std::string& path) { EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK); }
    ~Query() { sqlite3_close(db); }
    std::string text(const std::string& sql) const {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        std::string value;
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return value;
    }
};

void WriteTrack(const std::string& path, int points) {
    StoreWriter writer(path, StoreSetupOf());
    for (int i = 0; i < points; ++i) {
        StoredRecord record;
        record.survey_number = 1 + i / 1000;
        record.record = 1 + i % 1000;
        record.survey_id = "T";
        record.has_position = i % 13 != 5;  // some records have no position
        TrackPoint(i, record.lon, record.lat);
        writer.add(record);
    }
    writer.finish({});
}

// Counts that fill no node, one node, one node and one more, a two-level tree and a three-level one.
TEST(RecordStore, PackedIndexIsAValidRtreeThatFindsWhatAScanFinds) {
    TempFolder folder;
    for (const int points : {0, 1, 55, 56, 2000, 140000}) {
        const std::string path = folder / (std::to_string(points) + "points.gpkg");
        WriteTrack(path, points);
        const Query query(path);
        EXPECT_EQ(query.text("SELECT rtreecheck('rtree_records_geom')"), "ok") << points;
        const std::string with_position = query.text("SELECT count(*) FROM records WHERE geom IS NOT NULL");
        EXPECT_EQ(query.text("SELECT count(*) FROM rtree_records_geom"), with_position) << points;
        // A box through the middle of the track: the index finds exactly the points a scan finds.
        int inside = 0;
        for (int i = 0; i < points; ++i) {
            double lon = 0, lat = 0;
            TrackPoint(i, lon, lat);
            if (i % 13 != 5 && lon >= -100.0 && lon <= 20.0 && lat >= -80.0 && lat <= -30.0) ++inside;
        }
        EXPECT_EQ(query.text("SELECT count(*) FROM rtree_records_geom WHERE minx >= -100 AND maxx <= 20 AND "
                             "miny >= -80 AND maxy <= -30"),
                  std::to_string(inside))
            << points;
    }
}

// A record that follows the greatest fid so far is appended with its fid left to SQLite, any other
// one is written with its fid: surveys that take turns, records skipped and records without a
// position switch between the two, in the records and in the index, and every fid stays exact.
TEST(RecordStore, EveryRecordKeepsItsFidWhateverOrderTheSurveysComeIn) {
    TempFolder folder;
    const std::string path = folder / "turns.gpkg";
    std::vector<std::int64_t> fids, indexed;
    {
        StoreWriter writer(path, StoreSetupOf());
        std::array<std::int32_t, 5> next{};  // by survey number, 1 to 4
        for (int i = 0; i < 5000; ++i) {
            StoredRecord record;
            record.survey_number = 1 + (i / 37) % 3 + (i > 4000 ? 0 : 1);  // later on, survey 1 comes in
            next[static_cast<std::size_t>(record.survey_number)] += i % 101 == 7 ? 2 : 1;  // a record skipped
            record.record = next[static_cast<std::size_t>(record.survey_number)];
            record.survey_id = "T";
            record.has_position = i % 11 != 3;
            TrackPoint(i, record.lon, record.lat);
            writer.add(record);
            fids.push_back(RecordFid(record.survey_number, record.record));
            if (record.has_position) indexed.push_back(fids.back());
        }
        writer.finish({});
    }
    const auto listed = [](std::vector<std::int64_t> numbers) {
        std::sort(numbers.begin(), numbers.end());
        std::string text;
        for (const std::int64_t number : numbers) {
            if (!text.empty()) text += ',';
            text += std::to_string(number);
        }
        return text;
    };
    const Query query(path);
    EXPECT_EQ(query.text("SELECT group_concat(fid, ',') FROM (SELECT fid FROM records ORDER BY fid)"), listed(fids));
    EXPECT_EQ(query.text("SELECT count(*) FROM records WHERE fid % 10000000000 != record"), "0");
    EXPECT_EQ(query.text("SELECT group_concat(id, ',') FROM (SELECT id FROM rtree_records_geom ORDER BY id)"),
              listed(indexed));
    EXPECT_EQ(query.text("SELECT rtreecheck('rtree_records_geom')"), "ok");
}

TEST(RecordStore, SourceColumnsThatMeetTheLayersOwnFieldsAreRenamed) {
    EXPECT_EQ(FieldNames({"Survey", "lat", "", "RECORD", "record_2", "survey", "geom", "Fid", std::string("a\0b\tc", 5),
                          "column_3"}),
              (std::vector<std::string>{"Survey_2", "lat", "column_3", "RECORD_2", "record_2_2", "survey_3", "geom_2",
                                        "Fid_2", "a_b_c", "column_3_2"}));
    EXPECT_EQ(FieldNames({std::string(300, 'x'), std::string(250, 'x')}),
              (std::vector<std::string>{std::string(200, 'x'), std::string(200, 'x') + "_2"}));
}

TEST(RecordStore, ValuesComeBackWithTheirTypesAndTheRangeAsked) {
    TempFolder folder;
    const std::string path = folder / "typed.gpkg";
    {
        StoreWriter writer(path, StoreSetupOf({{"n", "n", ColumnType::Integer},
                                        {"x", "x", ColumnType::Real},
                                        {"t", "t", ColumnType::Text}}));
        const std::vector<std::vector<std::string_view>> rows = {
            {"-7", "2.5", "a, \"b\""}, {"", "", ""}, {"12", "oops", "0042"}, {"3", "1e-3", "z"}};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            StoredRecord record;
            record.survey_number = 2;
            record.record = static_cast<std::int32_t>(i + 1);
            record.values = &rows[i];
            writer.add(record);
        }
        writer.finish({{2, "IMPT0002", "T", "T full", "aro", "t.csv", "csv", "T\n", "n,x,t", 4, 2000, 2001}});
    }
    StoreReader store(path);
    EXPECT_EQ(store.info().data_base, "aro001");
    ASSERT_EQ(store.surveys().size(), 1u);
    EXPECT_EQ(store.surveys()[0].keld, "IMPT0002");
    EXPECT_EQ(store.surveys()[0].record_count, 4);
    std::vector<std::string> seen;
    store.read(2, 1, 3, [&](const RecordView& record) {
        std::string row = std::to_string(record.record);
        row.push_back(':');
        for (const FieldValue& value : record.values) {
            row.push_back(static_cast<char>('0' + static_cast<int>(value.kind)));
            row.push_back('[');
            row.append(value.text);
            row.push_back(']');
        }
        seen.push_back(row);
    });
    // Kinds: 0 none, 1 integer, 2 real, 3 text; a value that does not read as its column's type
    // is kept as text.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:1[]2[]3[a, \"b\"]", "2:0[]0[]0[]", "3:1[]3[oops]3[0042]"}));
}

TEST(RecordStore, AStoreNotFinishedLeavesNoFile) {
    TempFolder folder;
    const std::string path = folder / "gone.gpkg";
    {
        StoreWriter writer(path, StoreSetupOf());
        StoredRecord record;
        record.survey_number = 1;
        record.record = 1;
        writer.add(record);
        EXPECT_TRUE(std::filesystem::exists(PartName(path)));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(PartName(path)));
}

TEST(RecordStore, PointsOfGeometriesWithEnvelopesAndEitherByteOrder) {
    // A big-endian point with an XY envelope, as another program may write it.
    std::vector<std::uint8_t> blob = {'G', 'P', 0, 0x02, 0, 0, 0x10, 0xE6};
    blob.resize(8 + 32, 0);
    const std::uint8_t wkb[] = {0x00, 0, 0, 0, 1, 0x40, 0x24, 0, 0, 0, 0, 0, 0, 0xC0, 0x34, 0, 0, 0, 0, 0, 0};
    blob.insert(blob.end(), std::begin(wkb), std::end(wkb));
    double x = 0, y = 0;
    ASSERT_TRUE(PointOf(blob.data(), blob.size(), x, y));
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, -20.0);
    blob[3] |= 0x10;  // empty
    EXPECT_FALSE(PointOf(blob.data(), blob.size(), x, y));
    EXPECT_FALSE(PointOf(blob.data(), 30, x, y));
}

}  // namespace

// The records are written on a thread of their own: a record that cannot be written (here a
// second record with the same survey and number) stops the import on the caller's thread, from a
// later add() or from finish(), naming the store, and leaves no file.
TEST(RecordStore, AFailureOnTheWritingThreadReachesTheCallerAndLeavesNoFile) {
    TempFolder folder;
    const std::string path = folder / "failed.gpkg";
    std::string message;
    {
        StoreWriter writer(path, StoreSetupOf());
        try {
            for (int i = 0; i < 50000; ++i) {
                StoredRecord record;
                record.survey_number = 1;
                record.record = i == 1 ? 1 : i + 1;
                writer.add(record);
            }
            writer.finish({});
        } catch (const builder::InputError& error) {
            message = error.what();
        }
    }
    EXPECT_NE(message.find("failed.gpkg"), std::string::npos) << message;
    EXPECT_NE(message.find("cannot write the records"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(PartName(path)));
}
