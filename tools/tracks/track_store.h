#pragma once
// The record store of an import (tools/store/): every row of the track files, typed, beside the
// inventory. The importer hands it what it reads: in the first pass each file's header line and
// every row, from which the type of each column is learnt; in the second pass every row again,
// with the survey and record number the inventory gives it, to be written.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/store/store_writer.h"
#include "tools/tracks/delimited_row.h"
#include "tools/tracks/track_import.h"

namespace tracks {

// What the inventory made of a row.
struct StoredPoint {
    std::size_t survey = 0;  // index, from 0
    std::int32_t record = 0;
    bool has_position = false;
    std::int32_t lat = 0, lon = 0;  // degrees x 10,000, as the inventory holds them
};

// A survey as the store's table lists it.
struct SurveyOfStore {
    std::string name;         // in full
    std::string source_file;  // the file it first appears in
};

class TrackStore {
public:
    // `path`: the store's file; `columns`: the columns the import uses (survey, position, line, date).
    TrackStore(std::string path, std::string data_base, const ImportOptions& options, ColumnNames columns);
    ~TrackStore();

    // The header line of the next file (without its line end), in both passes. Throws
    // builder::InputError naming `file` when the store cannot hold its columns.
    void begin_file(const std::string& file, std::string_view header_line, bool carriage_return, char delimiter);
    // First pass: a row, for the types of the columns.
    void observe(const DelimitedRow& row);
    // Between the passes: creates the store's file; `fields` are the surveys as the inventory has them.
    void open(const std::vector<builder::SurveyInput>& fields);
    // Second pass: a row and the line it was read from.
    void add(const StoredPoint& point, const DelimitedRow& row, std::string_view line, bool carriage_return);
    // After the second pass: the surveys in inventory order, `fields` as the inventory has them.
    void finish(const std::vector<builder::SurveyInput>& fields, const std::vector<SurveyOfStore>& surveys);

private:
    struct Column;
    bool has_value(std::string_view field) const;
    std::string_view time_of(const DelimitedRow& row);

    std::string path_, data_base_;
    const ImportOptions& options_;
    ColumnNames names_;
    std::vector<Column> columns_;
    // The file being read: the store column of each of its columns, and where the used ones are.
    std::vector<std::size_t> mapping_;
    std::ptrdiff_t lat_ = -1, lon_ = -1, line_ = -1, date_ = -1, time_ = -1, zone_ = -1;
    std::vector<std::string> survey_header_lines_;  // of each survey's first file
    std::string current_header_line_;
    std::unique_ptr<record_store::StoreWriter> writer_;
    std::vector<std::string> survey_ids_;
    std::vector<std::string_view> values_;
    std::string line_text_, time_text_;
};

}  // namespace tracks
