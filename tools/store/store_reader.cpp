/*
 * Opens a record store read-only and, at construction, loads its store row, surveys and columns
 * into memory, then prepares one statement that selects a fid range of the records layer: the
 * fixed fields, then each source column's field. read binds a survey's fid range and steps through
 * it in fid order. For each row it refills a single reused RecordView and hands it to the
 * callback. The view's string views point into SQLite's row buffers, so they hold only until the
 * next step. PointOf decodes a position straight from the GeoPackage blob, and every error throws
 * InputError prefixed with the file's path.
 */
#include "tools/store/store_reader.h"

#include <sqlite3.h>

#include <cstring>

#include "tools/lib/survey_input.h"

namespace record_store {
namespace {

using builder::InputError;

// Copies the column's bytes, so the string outlives the step; a NULL column gives an empty string.
std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string{};
}

// Unlike Text, views SQLite's buffer, which the next step or reset of the statement replaces.
std::string_view View(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view{};
}

ColumnType TypeNamed(const std::string& name) {
    if (name == "INTEGER") return ColumnType::Integer;
    if (name == "REAL") return ColumnType::Real;
    return ColumnType::Text;
}

// Builds an integer from `bytes` bytes, with byte i as the i-th least significant when little,
// else counting from the end: bytes 01 00 00 00 read little give 1.
std::uint64_t Read(const std::uint8_t* at, int bytes, bool little) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint64_t{at[little ? i : bytes - 1 - i]} << (8 * i);
    return value;
}

double ReadDouble(const std::uint8_t* at, bool little) {
    const std::uint64_t bits = Read(at, 8, little);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

bool PointOf(const std::uint8_t* blob, std::size_t size, double& x, double& y) {
    // A GeoPackage header is "GP", a version byte, a flags byte and the SRS id; bit 4 of the flags
    // marks an empty geometry.
    if (size < 8 || blob[0] != 'G' || blob[1] != 'P') return false;
    const std::uint8_t flags = blob[3];
    if (flags & 0x10) return false;  // empty
    static constexpr std::size_t kEnvelopeBytes[] = {0, 32, 48, 48, 64, 0, 0, 0};
    // Bits 1–3 of the flags select the envelope's size. The writer's flags 0x01 give code 0, so
    // the WKB starts at byte 8, x at 13 and y at 21.
    const std::size_t wkb = 8 + kEnvelopeBytes[(flags >> 1) & 0x07];
    // 21 bytes: the byte order, the four-byte type and two doubles.
    if (size < wkb + 21) return false;
    const bool little = blob[wkb] == 1;
    // Type 1 and its Z, M and ZM forms 1001, 2001 and 3001 all pass; only x and y are read.
    if ((Read(blob + wkb + 1, 4, little) % 1000) != 1) return false;  // a point (with Z or M: the first two)
    x = ReadDouble(blob + wkb + 5, little);
    y = ReadDouble(blob + wkb + 13, little);
    return true;
}

StoreReader::StoreReader(std::string path) : path_(std::move(path)) {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        fail("cannot open the store");
    read_tables();
}

StoreReader::~StoreReader() {
    if (range_) sqlite3_finalize(range_);
    if (db_) sqlite3_close(db_);
}

void StoreReader::fail(const std::string& what) const {
    throw InputError(path_ + ": " + what + (db_ ? std::string(" (") + sqlite3_errmsg(db_) + ")" : std::string{}));
}

// A missing table or column makes the prepare fail, which is reported as no record store; without
// a store row, info_ keeps its defaults.
void StoreReader::read_tables() {
    sqlite3_stmt* statement = nullptr;
    const auto query = [&](const char* sql) {
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) fail("is no record store of import_tracks");
    };
    query("SELECT data_base, format, import_date FROM store");
    if (sqlite3_step(statement) == SQLITE_ROW)
        info_ = {Text(statement, 0), Text(statement, 1), sqlite3_column_int(statement, 2)};
    sqlite3_finalize(statement);
    query("SELECT fid, keld, survey_id, name, family, source_file, format, header, header_line, record_count, "
          "first_year, last_year FROM surveys ORDER BY fid");
    while (sqlite3_step(statement) == SQLITE_ROW) {
        StoreSurvey survey;
        survey.number = sqlite3_column_int64(statement, 0);
        survey.keld = Text(statement, 1);
        survey.survey_id = Text(statement, 2);
        survey.name = Text(statement, 3);
        survey.family = Text(statement, 4);
        survey.source_file = Text(statement, 5);
        survey.format = Text(statement, 6);
        survey.header = Text(statement, 7);
        survey.header_line = Text(statement, 8);
        survey.record_count = sqlite3_column_int64(statement, 9);
        survey.first_year = sqlite3_column_int(statement, 10);
        survey.last_year = sqlite3_column_int(statement, 11);
        surveys_.push_back(std::move(survey));
    }
    sqlite3_finalize(statement);
    query("SELECT name, field, type FROM columns ORDER BY fid");
    while (sqlite3_step(statement) == SQLITE_ROW)
        columns_.push_back({Text(statement, 0), Text(statement, 1), TypeNamed(Text(statement, 2))});
    sqlite3_finalize(statement);
    // Without a source_line column, NULL is selected in its place, so the source columns always
    // start at position 9.
    query("SELECT name FROM pragma_table_info('records') WHERE name = 'source_line'");
    source_lines_ = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);

    std::string sql = "SELECT fid, geom, record, survey, flight_line, date_time, inventory_lat, inventory_lon, ";
    sql += source_lines_ ? "source_line" : "NULL";
    for (const StoreColumn& column : columns_) {
        sql += ", \"";
        // Doubles each quote inside the identifier: a"b becomes "a""b".
        for (char c : column.field) sql += c == '"' ? std::string("\"\"") : std::string(1, c);
        sql += '"';
    }
    sql += " FROM records WHERE fid BETWEEN ? AND ? ORDER BY fid";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &range_, nullptr) != SQLITE_OK)
        fail("is no record store of import_tracks");
    // Sized once here; each row in read overwrites every entry.
    view_.values.resize(columns_.size());
}

void StoreReader::read(std::int64_t number, std::int32_t first, std::int32_t last,
                       const std::function<void(const RecordView&)>& each) {
    // Resetting first lets a read follow one that a throwing callback left mid-way.
    sqlite3_reset(range_);
    // BETWEEN is inclusive: survey 3, records 1 to 5 give fids 30000000001 to 30000000005.
    sqlite3_bind_int64(range_, 1, RecordFid(number, first));
    sqlite3_bind_int64(range_, 2, RecordFid(number, last));
    int status = 0;
    while ((status = sqlite3_step(range_)) == SQLITE_ROW) {
        RecordView& view = view_;
        view.fid = sqlite3_column_int64(range_, 0);
        const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(range_, 1));
        // The writer stores longitude as x and latitude as y.
        view.has_position = blob && PointOf(blob, static_cast<std::size_t>(sqlite3_column_bytes(range_, 1)), view.lon, view.lat);
        view.record = sqlite3_column_int(range_, 2);
        view.survey = View(range_, 3);
        view.line = View(range_, 4);
        view.time = View(range_, 5);
        // The writer binds both as NULL when a record has no position, so both must be integers.
        view.has_inventory_position =
            sqlite3_column_type(range_, 6) == SQLITE_INTEGER && sqlite3_column_type(range_, 7) == SQLITE_INTEGER;
        view.inventory_lat = sqlite3_column_int(range_, 6);
        view.inventory_lon = sqlite3_column_int(range_, 7);
        view.source_line = View(range_, 8);
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const int column = static_cast<int>(i) + 9;
            FieldValue& value = view.values[i];
            // Cleared so that no member from the previous row lingers.
            value = FieldValue{};
            switch (sqlite3_column_type(range_, column)) {
                case SQLITE_NULL: value.kind = FieldValue::Kind::Null; break;
                case SQLITE_INTEGER:
                    value.kind = FieldValue::Kind::Integer;
                    value.integer = sqlite3_column_int64(range_, column);
                    break;
                case SQLITE_FLOAT:
                    value.kind = FieldValue::Kind::Real;
                    value.real = sqlite3_column_double(range_, column);
                    break;
                default:
                    value.kind = FieldValue::Kind::Text;
                    value.text = View(range_, column);
            }
        }
        each(view);
    }
    // Only SQLITE_DONE ends the range normally; any other status throws with the survey's number.
    if (status != SQLITE_DONE) fail("cannot read the records of survey " + std::to_string(number));
}

}  // namespace record_store
