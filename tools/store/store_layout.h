#pragma once
// The record store beside an inventory (`<code>.gpkg`): a GeoPackage that keeps every record of
// the imported files, so that a search's surveys can be extracted from it later.
//
//   records   point layer (EPSG:4326), one feature per source record: the fields below, then every
//             source column as a typed field; fid = survey number x 10^10 + record number, so that
//             a survey's record range is a range of fids; an R-tree spatial index on geom
//   surveys   attributes table, one row per survey: KELD number, identifier, full name, family,
//             source file, format, header text, header line of the source file, record count, years
//   columns   attributes table, one row per source column: its name in the source, its field in
//             the records layer, its type
//   store     attributes table, one row: the data base code and the import's format and date
#include <cstdint>
#include <string_view>

namespace record_store {

inline constexpr std::string_view kRecordsTable = "records";
inline constexpr std::string_view kSurveysTable = "surveys";
inline constexpr std::string_view kColumnsTable = "columns";
inline constexpr std::string_view kStoreTable = "store";
inline constexpr std::string_view kGeometryColumn = "geom";
inline constexpr std::string_view kRtreeTable = "rtree_records_geom";

// The records layer's own fields, before the source columns. A source column whose name matches
// one of them (without regard to case, as SQLite compares names) is stored under another name.
inline constexpr std::string_view kSurveyField = "survey";           // the survey identifier
inline constexpr std::string_view kRecordField = "record";           // the record number of the inventory
inline constexpr std::string_view kLineField = "flight_line";        // the line column the import used
inline constexpr std::string_view kTimeField = "date_time";          // MGD77T: UTC date and time; else the date column
inline constexpr std::string_view kInventoryLatField = "inventory_lat";  // the position as the inventory
inline constexpr std::string_view kInventoryLonField = "inventory_lon";  // holds it: degrees x 10,000
inline constexpr std::string_view kSourceLineField = "source_line";  // MGD77T: the record's line as read

enum class ColumnType { Integer, Real, Text };

std::string_view ColumnTypeName(ColumnType type);  // "INTEGER", "REAL", "TEXT"

// A survey's records have fids from SurveyFid(survey, 1) on; a survey holds fewer than 10^10.
inline constexpr std::int64_t kSurveyFidStep = 10'000'000'000;
inline constexpr std::int64_t RecordFid(std::int64_t survey_number, std::int64_t record) {
    return survey_number * kSurveyFidStep + record;
}

// The store of an inventory: its file name without ".inv" followed by ".gpkg".
inline constexpr std::string_view kStoreExtension = ".gpkg";

}  // namespace record_store
