// The record store an import writes, read back: MGD77T times in UTC across midnight and the year,
// the lines as read (carriage returns kept), the format's types, records without a position, and
// no store with --no-store.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/temp_folder.h"
#include "tools/store/extraction.h"
#include "tools/store/store_reader.h"
#include "tools/tracks/track_import.h"

namespace {

using test_support::TempFolder;

// The fields the import looks at, a few others, and the lines ended by CR LF.
const std::string kHeader = "SURVEY_ID\tTIMEZONE\tDATE\tTIME\tLAT\tLON\tPOS_TYPE\tBAT_TTIME\tCORR_DEPTH\tMAG_TOT\t"
                            "MAG_TOT2\tMAG_RES\tGRA_OBS\tFREEAIR\tLINEID\r\n";

tracks::ImportOptions Mgd77t(bool store = true) {
    tracks::ImportOptions options;
    options.format = tracks::TrackFormat::Mgd77t;
    options.date_added = 20261217;
    options.store = store;
    return options;
}

struct Row {
    std::int32_t record;
    bool position;
    std::string time, line, values;
};

std::vector<Row> Rows(const std::string& path, std::int64_t survey) {
    record_store::StoreReader store(path);
    std::vector<Row> rows;
    store.read(survey, 1, 1000, [&](const record_store::RecordView& record) {
        std::string values;
        for (const auto& value : record.values) values += record_store::ValueText(value) + "|";
        rows.push_back({record.record, record.has_position, std::string(record.time), std::string(record.source_line),
                        values});
    });
    return rows;
}

TEST(TrackStore, Mgd77tRecordsWithTheirTimesLinesAndTypes) {
    TempFolder folder;
    const std::vector<std::string> lines = {
        "C1\t5\t19991231\t2350\t10.5\t200.25\t1\t\t4000\t\t\t\t\t\t0007\r\n",      // UTC: the next day and year
        "C1\t-3\t20000101\t0130.5\t10.6\t-159.7\t1\t\t\t45000.5\t\t\t\t\t0007\r\n",  // UTC: the day before
        "C1\t0\t20000101\t\t\t\t\t\t4100\t\t\t\t\t\t0008\r\n",                    // no position, no time
        "C1\t\t2000010\t1200\t10.7\t-159.6\t1\t\t\t\t\t\t\t\t\r\n",                // a date that is none
    };
    std::string text = kHeader;
    for (const auto& line : lines) text += line;
    folder.write("c1.m77t", text);
    folder.make_folder("inv");
    std::ostringstream notes;
    tracks::ImportTracks({folder / "c1.m77t"}, folder / "inv", "trk001", Mgd77t(), notes);

    record_store::StoreReader store(folder / "inv/trk001.gpkg");
    EXPECT_EQ(store.info().data_base, "trk001");
    ASSERT_EQ(store.surveys().size(), 1u);
    EXPECT_EQ(store.surveys()[0].keld, "IMPT0001");
    EXPECT_EQ(store.surveys()[0].header_line + "\n", kHeader);
    EXPECT_EQ(store.surveys()[0].record_count, 4);
    std::string types;
    for (const auto& column : store.columns()) types += std::string(record_store::ColumnTypeName(column.type)) + " ";
    EXPECT_EQ(types, "TEXT INTEGER TEXT REAL REAL REAL INTEGER REAL REAL REAL REAL REAL REAL REAL TEXT ");

    const auto rows = Rows(folder / "inv/trk001.gpkg", 1);
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::string> times = {"2000-01-01T04:50:00.000Z", "1999-12-31T22:30:30.000Z", "", ""};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].record, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(rows[i].time, times[i]) << i;
        EXPECT_EQ(rows[i].line + "\n", lines[i]) << i;
        EXPECT_EQ(rows[i].position, i != 2) << i;
    }
    // The values as typed: 0007 stays text in LINEID, the date stays text, numbers read back.
    EXPECT_EQ(rows[0].values, "C1|5|19991231|2350|10.5|200.25|1||4000||||||0007|");
    EXPECT_EQ(rows[1].values, "C1|-3|20000101|130.5|10.6|-159.7|1|||45000.5|||||0007|");
}

TEST(TrackStore, NoStoreWhenAskedForNone) {
    TempFolder folder;
    folder.write("c1.m77t", kHeader + "C1\t0\t20000101\t1200\t10.5\t20.5\t1\t\t4000\t\t\t\t\t\t1\r\n");
    folder.make_folder("inv");
    std::ostringstream notes;
    const auto summary = tracks::ImportTracks({folder / "c1.m77t"}, folder / "inv", "trk001", Mgd77t(false), notes);
    EXPECT_EQ(summary.store, "");
    EXPECT_FALSE(folder.exists("inv/trk001.gpkg"));
    EXPECT_TRUE(folder.exists("inv/trk001.inv"));
}

// SQLite's tables hold 2,000 columns: a file with more is refused by name, before anything is
// written, rather than failing in the middle; --no-store imports it.
TEST(TrackStore, MoreColumnsThanTheStoreHoldsAreRefusedByFile) {
    TempFolder folder;
    std::string header = "survey,lat,lon", row = "S,1,2";
    for (int i = 0; i < 1990; ++i) {
        header += ",c" + std::to_string(i);
        row += ",";
    }
    folder.write("wide.csv", header + "\n" + row + "\n");
    folder.make_folder("inv");
    tracks::ImportOptions options;
    options.columns.survey = "survey";
    options.columns.lat = "lat";
    options.columns.lon = "lon";
    std::ostringstream notes;
    try {
        tracks::ImportTracks({folder / "wide.csv"}, folder / "inv", "aro001", options, notes);
        ADD_FAILURE() << "imported";
    } catch (const builder::InputError& error) {
        EXPECT_EQ(std::string(error.what()), folder / "wide.csv" + ": more than 1991 columns, more than the record "
                                                                    "store holds (import with --no-store)");
    }
    EXPECT_FALSE(folder.exists("inv/aro001.gpkg"));
    options.store = false;
    EXPECT_EQ(tracks::ImportTracks({folder / "wide.csv"}, folder / "inv", "aro001", options, notes).points, 1u);
}

}  // namespace
