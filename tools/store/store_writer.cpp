#include "tools/store/store_writer.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include "tools/lib/survey_input.h"
#include "tools/store/packed_rtree.h"

namespace record_store {
namespace {

using builder::InputError;

constexpr std::int32_t kWgs84 = 4326;
constexpr std::int32_t kGeoPackageId = 0x47504B47;  // "GPKG"
constexpr std::int32_t kGeoPackageVersion = 10300;
constexpr int kStoreVersion = 1;
constexpr int kBatchRows = 32;
constexpr std::size_t kMaxFieldName = 200;
constexpr int kBatchParameters = 30000;  // SQLite takes at most 32,766 in one statement
// Records are handed to the writing thread this many statements' worth at a time, and so many
// such batches are in flight: the one being filled, the one being written and two waiting.
constexpr int kStatementsPerHandOff = 64;
constexpr int kBatchesInFlight = 4;

// The definitions every GeoPackage holds, and the one the layer uses.
constexpr const char* kBaseTables = R"(
CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER NOT NULL PRIMARY KEY,
  organization TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL,
  description TEXT);
INSERT INTO gpkg_spatial_ref_sys VALUES ('Undefined cartesian SRS', -1, 'NONE', -1, 'undefined',
  'undefined cartesian coordinate reference system');
INSERT INTO gpkg_spatial_ref_sys VALUES ('Undefined geographic SRS', 0, 'NONE', 0, 'undefined',
  'undefined geographic coordinate reference system');
INSERT INTO gpkg_spatial_ref_sys VALUES ('WGS 84 geodetic', 4326, 'EPSG', 4326,
  'GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563,AUTHORITY["EPSG","7030"]],AUTHORITY["EPSG","6326"]],PRIMEM["Greenwich",0,AUTHORITY["EPSG","8901"]],UNIT["degree",0.0174532925199433,AUTHORITY["EPSG","9122"]],AXIS["Latitude",NORTH],AXIS["Longitude",EAST],AUTHORITY["EPSG","4326"]]',
  'longitude/latitude coordinates in decimal degrees on the WGS 84 spheroid');
CREATE TABLE gpkg_contents (table_name TEXT NOT NULL PRIMARY KEY, data_type TEXT NOT NULL,
  identifier TEXT UNIQUE, description TEXT DEFAULT '',
  last_change DATETIME NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
  min_x DOUBLE, min_y DOUBLE, max_x DOUBLE, max_y DOUBLE, srs_id INTEGER,
  CONSTRAINT fk_gc_r_srs_id FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys(srs_id));
CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL,
  geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT NULL,
  CONSTRAINT pk_geom_cols PRIMARY KEY (table_name, column_name),
  CONSTRAINT uk_gc_table_name UNIQUE (table_name),
  CONSTRAINT fk_gc_tn FOREIGN KEY (table_name) REFERENCES gpkg_contents(table_name),
  CONSTRAINT fk_gc_srs FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys (srs_id));
CREATE TABLE gpkg_extensions (table_name TEXT, column_name TEXT, extension_name TEXT NOT NULL,
  definition TEXT NOT NULL, scope TEXT NOT NULL,
  CONSTRAINT ge_tce UNIQUE (table_name, column_name, extension_name));
)";

// The triggers that keep the index right when a program changes the layer later.
constexpr const char* kRtreeTriggers = R"(
CREATE TRIGGER rtree_records_geom_insert AFTER INSERT ON records
WHEN (new.geom NOT NULL AND NOT ST_IsEmpty(NEW.geom))
BEGIN INSERT OR REPLACE INTO rtree_records_geom VALUES (NEW.fid, ST_MinX(NEW.geom), ST_MaxX(NEW.geom),
  ST_MinY(NEW.geom), ST_MaxY(NEW.geom)); END;
CREATE TRIGGER rtree_records_geom_update1 AFTER UPDATE OF geom ON records
WHEN OLD.fid = NEW.fid AND (NEW.geom NOTNULL AND NOT ST_IsEmpty(NEW.geom))
BEGIN INSERT OR REPLACE INTO rtree_records_geom VALUES (NEW.fid, ST_MinX(NEW.geom), ST_MaxX(NEW.geom),
  ST_MinY(NEW.geom), ST_MaxY(NEW.geom)); END;
CREATE TRIGGER rtree_records_geom_update2 AFTER UPDATE OF geom ON records
WHEN OLD.fid = NEW.fid AND (NEW.geom IS NULL OR ST_IsEmpty(NEW.geom))
BEGIN DELETE FROM rtree_records_geom WHERE id = OLD.fid; END;
CREATE TRIGGER rtree_records_geom_update3 AFTER UPDATE ON records
WHEN OLD.fid != NEW.fid AND (NEW.geom NOTNULL AND NOT ST_IsEmpty(NEW.geom))
BEGIN DELETE FROM rtree_records_geom WHERE id = OLD.fid;
  INSERT OR REPLACE INTO rtree_records_geom VALUES (NEW.fid, ST_MinX(NEW.geom), ST_MaxX(NEW.geom),
  ST_MinY(NEW.geom), ST_MaxY(NEW.geom)); END;
CREATE TRIGGER rtree_records_geom_update4 AFTER UPDATE ON records
WHEN OLD.fid != NEW.fid AND (NEW.geom IS NULL OR ST_IsEmpty(NEW.geom))
BEGIN DELETE FROM rtree_records_geom WHERE id IN (OLD.fid, NEW.fid); END;
CREATE TRIGGER rtree_records_geom_delete AFTER DELETE ON records WHEN old.geom NOT NULL
BEGIN DELETE FROM rtree_records_geom WHERE id = OLD.fid; END;
)";

std::string Quoted(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

void PutLittleEndian(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i, value >>= 8) at[i] = static_cast<std::uint8_t>(value & 0xFF);
}

void PutDouble(std::uint8_t* at, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutLittleEndian(at, bits, 8);
}

// A point as a GeoPackage geometry: the header ("GP", version 0, flags: little-endian, no
// envelope; the SRS id), then the point in WKB.
void PointBlob(PointGeometry& out, double x, double y) {
    out[0] = 'G';
    out[1] = 'P';
    out[2] = 0;
    out[3] = 0x01;
    PutLittleEndian(out.data() + 4, kWgs84, 4);
    out[8] = 0x01;
    PutLittleEndian(out.data() + 9, 1, 4);  // wkbPoint
    PutDouble(out.data() + 13, x);
    PutDouble(out.data() + 21, y);
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.empty())
        sqlite3_bind_null(statement, index);
    else
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

std::string_view ColumnTypeName(ColumnType type) {
    switch (type) {
        case ColumnType::Integer: return "INTEGER";
        case ColumnType::Real: return "REAL";
        case ColumnType::Text: break;
    }
    return "TEXT";
}

std::string PartName(const std::string& path) { return path + ".part"; }

std::vector<std::string> FieldNames(const std::vector<std::string>& names) {
    std::vector<std::string> taken = {"fid", std::string(kGeometryColumn), std::string(kSurveyField),
                                      std::string(kRecordField), std::string(kLineField), std::string(kTimeField),
                                      std::string(kInventoryLatField), std::string(kInventoryLonField),
                                      std::string(kSourceLineField)};
    const auto free = [&](const std::string& name) {
        return std::find(taken.begin(), taken.end(), Lower(name)) == taken.end();
    };
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Control characters (a NUL would end the statement that makes the table) become '_'.
        std::string base = names[i].empty() ? "column_" + std::to_string(i + 1) : names[i];
        for (char& c : base)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
        // The statement that makes the table must stay within SQLite's length.
        if (base.size() > kMaxFieldName) base.resize(kMaxFieldName);
        std::string field = base;
        for (int n = 2; !free(field); ++n) field = base + "_" + std::to_string(n);
        taken.push_back(Lower(field));
        fields.push_back(field);
    }
    return fields;
}

// The shadow tables of the R-tree, written directly as the packed tree hands over its nodes. The
// leaf of every entry goes in with many others per statement: one statement per entry would cost
// as much as the record itself. An entry whose id follows the greatest one so far (the next
// record of a survey) is appended with the id left to SQLite, which then neither searches the
// table for it nor checks it: the same id, for a fraction of the work.
class StoreWriter::Index : public RtreeTables {
public:
    static constexpr int kPairsPerStatement = 64;

    explicit Index(StoreWriter& writer)
        : writer_(writer),
          node_(writer.prepare("INSERT OR REPLACE INTO rtree_records_geom_node VALUES (?, ?)")),
          rowid_(writer.prepare("INSERT INTO rtree_records_geom_rowid VALUES (?, ?)")),
          rowids_(writer.prepare(Many("rtree_records_geom_rowid VALUES", "(?, ?)"))),
          next_(writer.prepare("INSERT INTO rtree_records_geom_rowid (nodeno) VALUES (?)")),
          nexts_(writer.prepare(Many("rtree_records_geom_rowid (nodeno) VALUES", "(?)"))),
          parent_(writer.prepare("INSERT INTO rtree_records_geom_parent VALUES (?, ?)")),
          tree_(*this) {}
    ~Index() override {
        for (sqlite3_stmt* statement : {node_, rowid_, rowids_, next_, nexts_, parent_}) sqlite3_finalize(statement);
    }

    void node(std::int64_t number, const std::vector<std::uint8_t>& blob) override {
        sqlite3_bind_int64(node_, 1, number);
        sqlite3_bind_blob(node_, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
        writer_.step(node_, "an index node");
    }
    void leaf_of(std::int64_t id, std::int64_t leaf) override {
        const bool next = greatest_ > 0 && id == greatest_ + 1;
        if (pending_ > 0 && next != appending_) write_pending();
        appending_ = next;
        greatest_ = std::max(greatest_, id);
        if (next) {
            sqlite3_bind_int64(nexts_, pending_ + 1, leaf);
        } else {
            sqlite3_bind_int64(rowids_, 2 * pending_ + 1, id);
            sqlite3_bind_int64(rowids_, 2 * pending_ + 2, leaf);
        }
        pending_ids_[static_cast<std::size_t>(pending_)] = {id, leaf};
        if (++pending_ == kPairsPerStatement) {
            writer_.step(next ? nexts_ : rowids_, "the index");
            pending_ = 0;
        }
    }
    void parent_of(std::int64_t node, std::int64_t parent) override { pair(parent_, node, parent); }

    // Builds the root and writes the leaves still waiting.
    void finish() {
        tree_.finish();
        write_pending();
    }

    PackedRtree& tree() { return tree_; }

private:
    static std::string Many(const std::string& into, const std::string& row) {
        std::string sql = "INSERT INTO " + into + " " + row;
        for (int i = 1; i < kPairsPerStatement; ++i) sql += ", " + row;
        return sql;
    }

    // The entries bound to a statement that is not full, one at a time.
    void write_pending() {
        for (int i = 0; i < pending_; ++i) {
            const auto [id, leaf] = pending_ids_[static_cast<std::size_t>(i)];
            if (appending_) {
                sqlite3_bind_int64(next_, 1, leaf);
                writer_.step(next_, "the index");
            } else {
                pair(rowid_, id, leaf);
            }
        }
        pending_ = 0;
    }

    void pair(sqlite3_stmt* statement, std::int64_t a, std::int64_t b) {
        sqlite3_bind_int64(statement, 1, a);
        sqlite3_bind_int64(statement, 2, b);
        writer_.step(statement, "the index");
    }

    StoreWriter& writer_;
    sqlite3_stmt *node_, *rowid_, *rowids_, *next_, *nexts_, *parent_;
    std::int64_t greatest_ = 0;  // the greatest id written
    bool appending_ = false;     // the entries pending leave their ids to SQLite
    std::array<std::pair<std::int64_t, std::int64_t>, kPairsPerStatement> pending_ids_{};
    int pending_ = 0;
    PackedRtree tree_;
};

// Records on their way from the caller's thread to the writing thread: their numbers, and their
// values (survey, line, time, the source line when kept, then one per column), texts in one
// buffer. The caller's thread also reads the numbers of the number columns, so that the writing
// thread, the slower of the two, only binds.
struct StoreWriter::Rows {
    struct Head {
        std::int64_t fid = 0;
        std::int32_t record = 0;
        bool has_position = false;
        double lon = 0.0, lat = 0.0;
        std::int32_t inventory_lat = 0, inventory_lon = 0;
    };
    enum class Kind : std::uint8_t { None, Integer, Real, Text };
    struct Value {
        Kind kind = Kind::None;
        std::int64_t integer = 0;  // a text's place in `bytes`
        double real = 0.0;
        std::size_t size = 0;  // of a text
    };
    std::vector<Head> heads;
    std::vector<Value> values;
    std::string bytes;

    // An empty text is no value.
    void put(std::string_view text) {
        if (text.empty()) {
            values.emplace_back();
            return;
        }
        values.push_back({Kind::Text, static_cast<std::int64_t>(bytes.size()), 0.0, text.size()});
        bytes.append(text);
    }
    // A value of a number column that reads as its number goes as that number; any other value is
    // kept as text (SQLite keeps each value's own type), so that no value is ever lost.
    void put(ColumnType type, std::string_view text) {
        const char* end = text.data() + text.size();
        if (type == ColumnType::Integer && !text.empty()) {
            std::int64_t number = 0;
            const auto [at, status] = std::from_chars(text.data(), end, number);
            if (status == std::errc{} && at == end) return values.push_back({Kind::Integer, number, 0.0, 0});
        } else if (type == ColumnType::Real && !text.empty()) {
            double number = 0;
            const auto [at, status] = std::from_chars(text.data(), end, number);
            if (status == std::errc{} && at == end) return values.push_back({Kind::Real, 0, number, 0});
        }
        put(text);
    }
    void clear() {
        heads.clear();
        values.clear();
        bytes.clear();
    }
};

// The batches and the writing thread. Batches go round: the caller fills one, hands it over to
// `full` and takes an empty one from `empty`, waiting while there is none; the thread writes the
// batches of `full` in order and gives them back empty.
struct StoreWriter::Pipeline {
    std::mutex mutex;
    std::condition_variable changed;
    std::unique_ptr<Rows> filling;
    std::deque<std::unique_ptr<Rows>> full, empty;
    std::size_t rows_per_batch = 0;
    bool last_handed_over = false;  // no batch follows those in `full`
    bool stopping = false;          // the store is given up: write nothing more
    std::exception_ptr error;       // why the thread stopped
    std::thread thread;
};

StoreWriter::StoreWriter(std::string path, StoreSetup setup)
    : path_(std::move(path)), part_(PartName(path_)), setup_(std::move(setup)) {
    std::error_code ignored;
    std::filesystem::remove(part_, ignored);
    try {
        if (sqlite3_open_v2(part_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            fail("cannot create");
        // One writer, no reader until the file is renamed: no journal, no waiting for the disk, and
        // a page cache of fixed size.
        exec("PRAGMA page_size = 16384; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
             "PRAGMA locking_mode = EXCLUSIVE; PRAGMA cache_size = -32768;"
             "PRAGMA application_id = " + std::to_string(kGeoPackageId) +
             "; PRAGMA user_version = " + std::to_string(kGeoPackageVersion) + ";");
        exec("BEGIN");
        create_tables();
        index_ = std::make_unique<Index>(*this);
        Pipeline& pipeline = *(pipeline_ = std::make_unique<Pipeline>());
        values_per_row_ = 3 + (setup_.source_lines ? 1 : 0) + setup_.columns.size();
        pipeline.rows_per_batch = static_cast<std::size_t>(batch_->rows) * kStatementsPerHandOff;
        pipeline.filling = std::make_unique<Rows>();
        for (int i = 1; i < kBatchesInFlight; ++i) pipeline.empty.push_back(std::make_unique<Rows>());
        // From here on the connection is the thread's, until finish() or the destructor has joined it.
        pipeline.thread = std::thread([this] { run(); });
    } catch (...) {
        close();
        std::filesystem::remove(part_, ignored);
        throw;
    }
}

StoreWriter::~StoreWriter() {
    if (finished_) return;
    stop();
    index_.reset();
    close();
    std::error_code ignored;
    std::filesystem::remove(part_, ignored);
}

void StoreWriter::create_tables() {
    exec(kBaseTables);
    std::string records = "CREATE TABLE records (fid INTEGER PRIMARY KEY NOT NULL, geom POINT, survey TEXT, "
                          "record INTEGER, flight_line TEXT, date_time ";
    records += setup_.utc_times ? "DATETIME" : "TEXT";
    records += ", inventory_lat INTEGER, inventory_lon INTEGER";
    if (setup_.source_lines) records += ", source_line TEXT";
    for (const StoreColumn& column : setup_.columns)
        records += ", " + Quoted(column.field) + " " + std::string(ColumnTypeName(column.type));
    exec(records + ")");
    exec("CREATE TABLE surveys (fid INTEGER PRIMARY KEY NOT NULL, keld TEXT, survey_id TEXT, name TEXT, "
         "family TEXT, source_file TEXT, format TEXT, header TEXT, header_line TEXT, record_count INTEGER, "
         "first_year INTEGER, last_year INTEGER)");
    exec("CREATE TABLE columns (fid INTEGER PRIMARY KEY NOT NULL, name TEXT, field TEXT, type TEXT)");
    exec("CREATE TABLE store (fid INTEGER PRIMARY KEY NOT NULL, data_base TEXT, format TEXT, "
         "import_date INTEGER, store_version INTEGER)");
    exec("INSERT INTO gpkg_contents (table_name, data_type, identifier, description, srs_id) VALUES "
         "('records', 'features', 'records', 'every record of the imported files', 4326), "
         "('surveys', 'attributes', 'surveys', 'the imported surveys', NULL), "
         "('columns', 'attributes', 'columns', 'the source columns of the records layer', NULL), "
         "('store', 'attributes', 'store', 'the inventory this store belongs to', NULL)");
    exec("INSERT INTO gpkg_geometry_columns VALUES ('records', 'geom', 'POINT', 4326, 0, 0)");
    exec("INSERT INTO gpkg_extensions VALUES ('records', 'geom', 'gpkg_rtree_index', "
         "'http://www.geopackage.org/spec120/#extension_rtree', 'write-only')");
    exec("CREATE VIRTUAL TABLE rtree_records_geom USING rtree(id, minx, maxx, miny, maxy)");

    sqlite3_stmt* column = prepare("INSERT INTO columns VALUES (?, ?, ?, ?)");
    for (std::size_t i = 0; i < setup_.columns.size(); ++i) {
        sqlite3_bind_int64(column, 1, static_cast<std::int64_t>(i + 1));
        BindText(column, 2, setup_.columns[i].name);
        BindText(column, 3, setup_.columns[i].field);
        BindText(column, 4, ColumnTypeName(setup_.columns[i].type));
        step(column, "the columns");
    }
    sqlite3_finalize(column);
    sqlite3_stmt* store = prepare("INSERT INTO store VALUES (1, ?, ?, ?, ?)");
    BindText(store, 1, setup_.data_base);
    BindText(store, 2, setup_.format);
    sqlite3_bind_int64(store, 3, setup_.import_date);
    sqlite3_bind_int64(store, 4, kStoreVersion);
    step(store, "the store's table");
    sqlite3_finalize(store);

    // Many records per statement: a statement per record costs more than the record. The rows
    // left empty at the end are told apart by a record number of no value. A record whose fid
    // follows the greatest one so far (the next record of a survey) goes in through `append`,
    // which leaves the fid to SQLite: it gives the same number without searching the table for it.
    Batch& batch = *(batch_ = std::make_unique<Batch>());
    batch.fields = 8 + (setup_.source_lines ? 1 : 0) + static_cast<int>(setup_.columns.size());
    batch.rows = std::clamp(kBatchParameters / batch.fields, 1, kBatchRows);
    std::string names = "geom, survey, record, flight_line, date_time, inventory_lat, inventory_lon";
    if (setup_.source_lines) names += ", source_line";
    for (const StoreColumn& column : setup_.columns) names += ", " + Quoted(column.field);
    const auto many_rows = [&](int fields, const std::string& into, int record_column) {
        std::string row = "(?";
        for (int i = 1; i < fields; ++i) row += ", ?";
        row += ")";
        std::string insert = "INSERT INTO records " + into + " SELECT * FROM (VALUES " + row;
        for (int i = 1; i < batch.rows; ++i) insert += ", " + row;
        return prepare(insert + ") WHERE column" + std::to_string(record_column) + " IS NOT NULL");
    };
    batch.insert = many_rows(batch.fields, "(fid, " + names + ")", 4);
    batch.append = many_rows(batch.fields - 1, "(" + names + ")", 3);
    batch.geometries.resize(static_cast<std::size_t>(batch.rows));
}

void StoreWriter::add(const StoredRecord& record) {
    Rows& rows = *pipeline_->filling;
    Rows::Head head;
    head.fid = RecordFid(record.survey_number, record.record);
    head.record = record.record;
    head.has_position = record.has_position;
    if (record.has_position) {
        head.lon = record.lon;
        head.lat = record.lat;
        head.inventory_lat = record.inventory_lat;
        head.inventory_lon = record.inventory_lon;
    }
    rows.heads.push_back(head);
    rows.put(record.survey_id);
    rows.put(record.line);
    rows.put(record.time);
    if (setup_.source_lines) rows.put(record.source_line);
    const std::size_t values = record.values ? std::min(record.values->size(), setup_.columns.size()) : 0;
    for (std::size_t i = 0; i < values; ++i) rows.put(setup_.columns[i].type, (*record.values)[i]);
    for (std::size_t i = values; i < setup_.columns.size(); ++i) rows.put({});
    ++records_;
    if (rows.heads.size() == pipeline_->rows_per_batch) hand_over(false);
}

void StoreWriter::hand_over(bool last) {
    Pipeline& pipeline = *pipeline_;
    std::unique_lock lock(pipeline.mutex);
    if (pipeline.error) std::rethrow_exception(pipeline.error);
    if (!pipeline.filling->heads.empty()) pipeline.full.push_back(std::move(pipeline.filling));
    pipeline.last_handed_over = last;
    pipeline.changed.notify_all();
    if (last) return;
    pipeline.changed.wait(lock, [&] { return !pipeline.empty.empty() || pipeline.error; });
    if (pipeline.error) std::rethrow_exception(pipeline.error);
    pipeline.filling = std::move(pipeline.empty.front());
    pipeline.empty.pop_front();
}

// The writing thread: every batch handed over, in order, until the last one or a failure.
void StoreWriter::run() {
    Pipeline& pipeline = *pipeline_;
    for (;;) {
        std::unique_ptr<Rows> rows;
        {
            std::unique_lock lock(pipeline.mutex);
            pipeline.changed.wait(
                lock, [&] { return pipeline.stopping || pipeline.last_handed_over || !pipeline.full.empty(); });
            if (pipeline.stopping || pipeline.full.empty()) return;
            rows = std::move(pipeline.full.front());
            pipeline.full.pop_front();
        }
        try {
            write_rows(*rows);
        } catch (...) {
            const std::lock_guard lock(pipeline.mutex);
            pipeline.error = std::current_exception();
            pipeline.changed.notify_all();
            return;
        }
        rows->clear();
        const std::lock_guard lock(pipeline.mutex);
        pipeline.empty.push_back(std::move(rows));
        pipeline.changed.notify_all();
    }
}

void StoreWriter::stop() {
    if (!pipeline_ || !pipeline_->thread.joinable()) return;
    {
        const std::lock_guard lock(pipeline_->mutex);
        pipeline_->stopping = true;
        pipeline_->changed.notify_all();
    }
    pipeline_->thread.join();
}

void StoreWriter::write_rows(const Rows& rows) {
    Batch& batch = *batch_;
    for (std::size_t r = 0; r < rows.heads.size(); ++r) {
        const Rows::Head& head = rows.heads[r];
        const Rows::Value* values = rows.values.data() + r * values_per_row_;
        const bool append = batch.greatest_fid > 0 && head.fid == batch.greatest_fid + 1;
        if (batch.pending > 0 && append != batch.appending) flush_records();
        batch.appending = append;
        batch.greatest_fid = std::max(batch.greatest_fid, head.fid);
        sqlite3_stmt* const insert = append ? batch.append : batch.insert;
        const int row = batch.pending;
        int at = row * (append ? batch.fields - 1 : batch.fields) + 1;
        // The texts stay in `rows` until the statement has run: the last one of a batch runs below.
        const auto bind = [&](const Rows::Value& value) {
            switch (value.kind) {
                case Rows::Kind::None: sqlite3_bind_null(insert, at++); return;
                case Rows::Kind::Integer: sqlite3_bind_int64(insert, at++, value.integer); return;
                case Rows::Kind::Real: sqlite3_bind_double(insert, at++, value.real); return;
                case Rows::Kind::Text: break;
            }
            sqlite3_bind_text(insert, at++, rows.bytes.data() + value.integer, static_cast<int>(value.size),
                              SQLITE_STATIC);
        };
        if (!append) sqlite3_bind_int64(insert, at++, head.fid);
        if (head.has_position) {
            PointGeometry& geometry = batch.geometries[static_cast<std::size_t>(row)];
            PointBlob(geometry, head.lon, head.lat);
            sqlite3_bind_blob(insert, at++, geometry.data(), static_cast<int>(geometry.size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_null(insert, at++);
        }
        bind(values[0]);  // the survey
        sqlite3_bind_int64(insert, at++, head.record);
        bind(values[1]);  // the line
        bind(values[2]);  // the time
        if (head.has_position) {
            sqlite3_bind_int64(insert, at++, head.inventory_lat);
            sqlite3_bind_int64(insert, at++, head.inventory_lon);
        } else {
            sqlite3_bind_null(insert, at++);
            sqlite3_bind_null(insert, at++);
        }
        for (std::size_t i = 3; i < values_per_row_; ++i) bind(values[i]);  // the source line, the columns
        if (++batch.pending == batch.rows) {
            step(insert, "the records");
            batch.pending = 0;
        }
        if (!head.has_position) continue;
        index_->tree().add(head.fid, head.lon, head.lat);
        if (!has_extent_) {
            min_x_ = max_x_ = head.lon;
            min_y_ = max_y_ = head.lat;
            has_extent_ = true;
        }
        min_x_ = std::min(min_x_, head.lon);
        max_x_ = std::max(max_x_, head.lon);
        min_y_ = std::min(min_y_, head.lat);
        max_y_ = std::max(max_y_, head.lat);
    }
    flush_records();
}

void StoreWriter::flush_records() {
    Batch& batch = *batch_;
    if (batch.pending == 0) return;
    // The rows not filled this time are left out by their record number.
    const int fields = batch.appending ? batch.fields - 1 : batch.fields;
    const int record = batch.appending ? 3 : 4;
    sqlite3_stmt* const insert = batch.appending ? batch.append : batch.insert;
    for (int row = batch.pending; row < batch.rows; ++row) sqlite3_bind_null(insert, row * fields + record);
    step(insert, "the records");
    batch.pending = 0;
}

void StoreWriter::write_surveys(const std::vector<StoreSurvey>& surveys) {
    sqlite3_stmt* row = prepare("INSERT INTO surveys VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const StoreSurvey& survey : surveys) {
        sqlite3_bind_int64(row, 1, survey.number);
        int at = 2;
        for (const std::string* text : {&survey.keld, &survey.survey_id, &survey.name, &survey.family,
                                         &survey.source_file, &survey.format, &survey.header, &survey.header_line})
            sqlite3_bind_text(row, at++, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        sqlite3_bind_int64(row, at++, survey.record_count);
        sqlite3_bind_int64(row, at++, survey.first_year);
        sqlite3_bind_int64(row, at++, survey.last_year);
        step(row, "a survey");
    }
    sqlite3_finalize(row);
}

void StoreWriter::finish(const std::vector<StoreSurvey>& surveys) {
    hand_over(true);
    pipeline_->thread.join();
    if (pipeline_->error) std::rethrow_exception(pipeline_->error);
    write_surveys(surveys);
    index_->finish();
    index_.reset();
    exec(kRtreeTriggers);
    if (has_extent_) {
        sqlite3_stmt* extent =
            prepare("UPDATE gpkg_contents SET min_x = ?, min_y = ?, max_x = ?, max_y = ? WHERE table_name = 'records'");
        sqlite3_bind_double(extent, 1, min_x_);
        sqlite3_bind_double(extent, 2, min_y_);
        sqlite3_bind_double(extent, 3, max_x_);
        sqlite3_bind_double(extent, 4, max_y_);
        step(extent, "the layer's extent");
        sqlite3_finalize(extent);
    }
    exec("COMMIT");
    batch_.reset();
    if (sqlite3_close(db_) != SQLITE_OK) fail("cannot close");
    db_ = nullptr;
    std::error_code error;
    std::filesystem::rename(part_, path_, error);
    if (error) throw InputError("cannot rename " + part_ + " to " + path_ + ": " + error.message());
    finished_ = true;
}

void StoreWriter::exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string what = message ? message : "unknown error";
        sqlite3_free(message);
        fail("cannot write (" + what + ")");
    }
}

sqlite3_stmt* StoreWriter::prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) fail("cannot write");
    return statement;
}

void StoreWriter::step(sqlite3_stmt* statement, const char* what) {
    const int status = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (status != SQLITE_DONE) fail(std::string("cannot write ") + what);
}

StoreWriter::Batch::~Batch() {
    if (insert) sqlite3_finalize(insert);
    if (append) sqlite3_finalize(append);
}

void StoreWriter::close() {
    batch_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void StoreWriter::fail(const std::string& what) {
    std::string message = path_ + ": " + what;
    if (db_ && what.find('(') == std::string::npos) message += std::string(" (") + sqlite3_errmsg(db_) + ")";
    throw InputError(message);
}

}  // namespace record_store
