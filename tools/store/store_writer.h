#pragma once
// Writes a record store (store_layout.h) in one pass: the records arrive one at a time and go
// to the file on a thread of its own, the spatial index is packed as they come (packed_rtree.h),
// and the surveys are written at the end. SQLite is used directly, since the GeoPackage driver of
// GDAL writes a few tens of thousands of features a second where an import reads a million
// records. The caller's thread only copies each record into a batch; a fixed number of batches
// is in flight between the two threads, so memory does not grow with the input, and reading and
// writing overlap on two cores.
// The file is written under a temporary name (".part" appended) and given its own name only by
// finish(): an import that fails or is stopped leaves no half-written store.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/store/store_layout.h"

struct sqlite3;
struct sqlite3_stmt;

namespace record_store {

// A point's geometry as a GeoPackage keeps it.
using PointGeometry = std::array<std::uint8_t, 29>;

struct StoreColumn {
    std::string name;   // in the source
    std::string field;  // in the records layer
    ColumnType type = ColumnType::Text;
};

struct StoreSetup {
    std::string data_base;  // the inventory's data base code
    std::string format;     // "mgd77t" or "csv"
    std::int32_t import_date = 0;  // YYYYMMDD
    std::vector<StoreColumn> columns;
    bool source_lines = false;  // keep each record's line as read
    bool utc_times = false;     // the time field holds UTC date-times (a DATETIME field)
};

// One record. Views stay valid until add() returns; an empty view is a field without a value.
struct StoredRecord {
    std::int64_t survey_number = 0;  // from 1
    std::int32_t record = 0;
    std::string_view survey_id;
    bool has_position = false;
    double lon = 0.0, lat = 0.0;  // degrees, longitude in -180..180
    std::int32_t inventory_lat = 0, inventory_lon = 0;
    std::string_view line, time, source_line;
    const std::vector<std::string_view>* values = nullptr;  // one per column of the setup
};

struct StoreSurvey {
    std::int64_t number = 0;  // from 1
    std::string keld, survey_id, name, family, source_file, format;
    std::string header;       // the inventory block's header lines, each ended by a line feed
    std::string header_line;  // the column header line of its source file
    std::int64_t record_count = 0;
    std::int32_t first_year = 0, last_year = 0;
};

// The name a store is written under until it is complete.
std::string PartName(const std::string& path);

// Names of the records layer's fields for the source columns `names`: a name that is empty, or
// that matches one of the layer's own fields or an earlier column without regard to case, gets
// "_2", "_3", ... (an empty name is "column_N", N its position from 1); control characters become
// '_', and a name is cut to 200 characters.
std::vector<std::string> FieldNames(const std::vector<std::string>& names);

class StoreWriter {
public:
    // Creates the temporary file (replacing one left by an earlier import). Throws
    // builder::InputError when it cannot.
    StoreWriter(std::string path, StoreSetup setup);
    // A store that was not finished is removed.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Throws builder::InputError when the writing thread failed on an earlier record.
    void add(const StoredRecord& record);
    // Writes the surveys and the index, closes the file and gives it its name.
    void finish(const std::vector<StoreSurvey>& surveys);

    std::int64_t records() const { return records_; }

private:
    class Index;
    struct Rows;
    struct Pipeline;
    // Records gathered for one statement.
    struct Batch {
        ~Batch();
        sqlite3_stmt* insert = nullptr;  // with the fid
        sqlite3_stmt* append = nullptr;  // the fid left to SQLite
        int fields = 0, rows = 0, pending = 0;
        bool appending = false;  // the rows pending are append's
        std::int64_t greatest_fid = 0;
        std::vector<PointGeometry> geometries;
    };
    void hand_over(bool last);
    void run();
    void write_rows(const Rows& rows);
    void stop();
    void flush_records();
    void exec(const std::string& sql);
    sqlite3_stmt* prepare(const std::string& sql);
    void step(sqlite3_stmt* statement, const char* what);
    void create_tables();
    void write_surveys(const std::vector<StoreSurvey>& surveys);
    void close();
    [[noreturn]] void fail(const std::string& what);

    std::string path_, part_;
    StoreSetup setup_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Batch> batch_;
    std::unique_ptr<Index> index_;
    std::unique_ptr<Pipeline> pipeline_;
    std::size_t values_per_row_ = 0;  // in Rows
    std::int64_t records_ = 0;
    bool has_extent_ = false;
    double min_x_ = 0, max_x_ = 0, min_y_ = 0, max_y_ = 0;
    bool finished_ = false;
};

}  // namespace record_store
