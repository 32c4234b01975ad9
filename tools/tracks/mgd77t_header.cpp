/*
 * Reads an MGD77T header file into one map of field to value per survey, finds such a file beside
 * a track file, and lays a record out as the fixed-width header lines an inventory block keeps.
 * ReadMgd77tHeaders keys the records by SURVEY_ID. Mgd77tHeaderLines then writes three lines with
 * fixed columns, one line for each entry of kLabelledLines, and ADD_DOC wrapped over the lines
 * still free.
 */
#include "tools/tracks/mgd77t_header.h"

#include <fstream>

#include "magscan/format/fixed_format.h"
#include "platform/file_system.h"
#include "tools/lib/survey_input.h"
#include "tools/tracks/delimited_row.h"
#include "tools/tracks/text_lines.h"

namespace tracks {
namespace {

using builder::kHeaderLineCount;
using builder::kHeaderLineLength;

// A header line of a label and the values of some fields, written when one of them has a value.
struct LabelledLine {
    const char* label;
    std::vector<const char*> fields;
};

const LabelledLine kLabelledLines[] = {
    {"CHIEF SCIENTIST: ", {"CHIEF"}},
    {"DEPARTED ", {"DATE_DEP", "PORT_DEP"}},
    {"ARRIVED ", {"DATE_ARR", "PORT_ARR"}},
    {"NAVIGATION: ", {"NAV_INSTR", "POS_INFO"}},
    {"BATHYMETRY: ", {"BATH_INSTR", "BATH_ADD"}},
    {"MAGNETICS: ", {"MAG_INSTR", "MAG_ADD"}},
    {"GRAVITY: ", {"GRAV_INSTR", "GRAV_ADD"}},
    {"SEISMICS: ", {"SEIS_INSTR", "SEIS_FRMTS"}},
    {"AREA N/S/W/E: ", {"LAT_TOP", "LAT_BOTTOM", "LON_LEFT", "LON_RIGHT"}},
    {"DATA CENTRE ", {"CENTER_ID", "FORMAT_77", "DATE_CREAT"}},
};

std::string Value(const HeaderRecord& record, const char* field) {
    const auto found = record.find(field);
    return found == record.end() ? std::string() : found->second;
}

// Keeps at most kHeaderLineLength characters and drops trailing spaces, so a line whose last parts
// are empty ends at its last character that is not a space.
std::string Cut(std::string text) {
    if (text.size() > kHeaderLineLength) text.resize(kHeaderLineLength);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Joins the fields that have values with "; ": values x and y under "DEPARTED " give "DEPARTED x;
// y". Empty values are skipped, and with none the line is empty, without its label.
std::string Labelled(const HeaderRecord& record, const LabelledLine& line) {
    std::string values;
    for (const char* field : line.fields) {
        const std::string value = Value(record, field);
        if (value.empty()) continue;
        if (!values.empty()) values += "; ";
        values += value;
    }
    return values.empty() ? std::string() : Cut(line.label + values);
}

}  // namespace

std::map<std::string, HeaderRecord> ReadMgd77tHeaders(const std::string& path) {
    LineReader lines(path);
    std::string_view line;
    // The names are copied into strings because the header's views point into the reader's buffer,
    // which the next call to next() reuses.
    if (!lines.next(line)) throw builder::InputError(path + ": empty header file");
    DelimitedRow header;
    header.split(line, '\t');
    std::vector<std::string> names;
    for (std::size_t i = 0; i < header.size(); ++i) names.emplace_back(header[i]);
    if (!FindColumn(header, "SURVEY_ID")) throw builder::InputError(path + ":1: no SURVEY_ID column");

    std::map<std::string, HeaderRecord> records;
    DelimitedRow row;
    while (lines.next(line)) {
        if (line.empty()) continue;
        row.split(line, '\t');
        HeaderRecord record;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!row[i].empty()) record[names[i]] = std::string(row[i]);
        const std::string id = Value(record, "SURVEY_ID");
        // Rows without a SURVEY_ID are dropped, and emplace keeps the first of several rows with
        // the same identifier.
        if (!id.empty()) records.emplace(id, std::move(record));
    }
    return records;
}

std::string HeaderFileBeside(const std::string& track_file) {
    std::string stem = track_file;
    // Both compression suffixes are three characters long, hence the fixed cut.
    for (const char* packed : {".xz", ".gz"})
        if (stem.ends_with(packed)) stem.resize(stem.size() - 3);
    if (stem.ends_with(".m77t")) stem.resize(stem.size() - 5);
    for (const char* name : {".h77t", ".h77t.xz", ".h77t.gz"}) {
        const std::string path = stem + name;
        // A candidate counts only when it opens and is not a directory; the plain name is tried
        // before the compressed ones.
        if (std::ifstream(path, std::ios::binary) && !platform::is_directory(path)) return path;
    }
    return {};
}

std::vector<std::string> Mgd77tHeaderLines(const HeaderRecord& record) {
    std::vector<std::string> lines;
    lines.push_back(Cut(fixed::A(Value(record, "SURVEY_ID"), 8) + "  " + Value(record, "INST_SRC")));
    lines.push_back(Cut(fixed::A(Value(record, "PLAT_TYP"), 17) + " " + fixed::A(Value(record, "PLATFORM"), 21) + " " +
                        Value(record, "COUNTRY")));
    lines.push_back(Cut(fixed::A(Value(record, "PROJECT"), 58) + " " + Value(record, "FUNDING")));
    for (const LabelledLine& line : kLabelledLines) lines.push_back(Labelled(record, line));
    const std::string notes = Value(record, "ADD_DOC");
    // Notes go in chunks of kHeaderLineLength until the block holds kHeaderLineCount lines, and
    // anything beyond that is dropped. With 13 lines already written, at most kHeaderLineCount -
    // 13 chunks fit.
    for (std::size_t at = 0; at < notes.size() && lines.size() < kHeaderLineCount; at += kHeaderLineLength)
        lines.push_back(Cut(notes.substr(at, kHeaderLineLength)));
    return lines;
}

}  // namespace tracks
