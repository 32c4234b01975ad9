/*
 * Imports survey tracks from delimited text or MGD77T files into an inventory by reading every
 * input twice. The first pass (gather) builds one SurveyTrack per survey name and counts its rows,
 * observed components, years, stretches and extent. The second pass (write) rereads the same files
 * and sends each kept point to an InventoryStreamWriter, which is built from the fields and
 * extents of the first pass. Both passes share read_file, parse, take and thin, and gathering()
 * tells them apart by whether a writer is set. Standard input is first copied to a file so it can
 * be read twice, and an optional TrackStore observes rows in the first pass and adds them in the
 * second.
 */
#include "tools/tracks/track_import.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "magscan/format/fixed_format.h"
#include "tools/lib/inventory_stream.h"
#include "tools/lib/track_geometry.h"
#include "tools/lib/track_stretches.h"
#include "tools/tracks/delimited_row.h"
#include "tools/tracks/mgd77t_header.h"
#include "tools/tracks/text_lines.h"
#include "tools/tracks/track_store.h"

namespace tracks {
namespace {

using builder::Family;
using builder::InputError;

// point.code holds the line-start mark at [0] and one flag per component at [1..5].
constexpr int kComponents = 5;
// A stretch is stored as int16 tenths of a nautical mile, so 32767 tenths, or 3276.7 miles, is the
// longest one.
constexpr std::int64_t kMaxStretchTenths = std::numeric_limits<std::int16_t>::max();
constexpr int kMaxSurveys = 9999;  // the four digits of a KELD number after the project code
// Only the first 10 skipped rows are written to the notes; the rest are only counted in skipped_.
constexpr std::size_t kShownSkippedRows = 10;
using builder::kLineStartMark;
// Messages use this name in place of the path of the temporary copy of standard input.
constexpr std::string_view kStandardInput = "stdin";
// Spreadsheet programs begin their CSV exports with it.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Where the used fields stand in the rows of one file.
struct Layout {
    char delimiter = ',';
    // survey is left at 0 and never read when a fixed survey name is given.
    std::size_t survey = 0, lat = 0, lon = 0;
    // Empty when the options name no such column.
    std::optional<std::size_t> line, date;
    // Several columns may map to one component (MGD77T gives two to component 1); any of them
    // holding a value marks it.
    std::vector<std::pair<int, std::size_t>> components;  // component index 0..4, column
};

// What a row says, before it is checked against its survey.
struct Row {
    // Views into the split row or the options, valid only until the next row is split.
    std::string_view survey;
    bool has_position = false;
    // For example, -12.5 degrees is held as -125000.
    std::int32_t lat = 0, lon = 0;  // degrees x 10,000
    std::string_view line;
    int year = 0;  // 0: no date
    std::array<bool, kComponents> observed{};
};

// A survey as the passes see it: what the first pass gathers, and where the walk along its track stands.
struct SurveyTrack {
    std::string name;
    std::string id;    // the 8 characters of the inventory
    std::string file;  // the file it first appears in
    std::vector<std::string> header_lines;
    builder::TrackExtent extent;
    // Every row of the survey, positioned or not.
    std::int32_t rows = 0;
    std::size_t positioned_rows = 0;
    // Summed stretches of the points emitted in the first pass.
    std::int64_t tenths = 0;
    // component_records counts positioned rows that observed a component; component_tenths sums
    // the stretches of emitted points flagged '2' for it.
    std::array<std::int32_t, kComponents> component_records{};
    std::array<std::int64_t, kComponents> component_tenths{};
    // Set from the MGD77T header first; the first dated row replaces both, so header years only
    // last when no row has a date.
    int first_year = 0, last_year = 0;
    std::int32_t dated_rows = 0;
    // The walk, started afresh in each pass.
    std::int32_t row = 0;
    // Empty until the survey's first positioned row, which take() uses to mark that row as a line
    // start.
    builder::StretchCounter stretches;
    // The line field of the last positioned row; a change starts a new line.
    std::string line;
    // Thinning: the latest point, held back, and the true miles since the last point kept.
    std::optional<builder::PointInput> held;
    double miles_since_kept = 0.0;
};

// A row the import cannot use; the message is completed with the file and line.
struct BadRow {
    // Holds only the reason; read_file prefixes the file and line number.
    std::string what;
};

// A field as a message shows it: at most 40 characters of it.
std::string Shown(std::string_view field) { return std::string(field.substr(0, 40)); }

// Drops the directory, an .xz or .gz suffix and then the last extension: "/data/run7.csv.gz" gives
// "run7"; a name whose only dot is its first character keeps it.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const char* packed : {".xz", ".gz"})
        if (name.ends_with(packed)) name.resize(name.size() - 3);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// "1987-05-02" gives 1987 and "87-05" gives 0; a date that begins "0000" also gives 0, the same as
// no year.
int YearOf(const std::string& date) {
    if (date.size() < 4 || !std::all_of(date.begin(), date.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(date.substr(0, 4));
}

// Rows between two reports of the progress.
constexpr std::size_t kProgressLines = 16384;

// gather() must run before survey_fields, extents, summary and write, and keep_in before gather so
// the store sees both passes; the files and options are held by reference and must outlive the
// importer.
class Importer {
public:
    // `stdin_copy` is the file that holds what standard input gave, named so in messages.
    Importer(const std::vector<std::string>& files, Family family, const ImportOptions& options, std::ostream& notes,
             std::string stdin_copy = {})
        : files_(files), family_(family), options_(options), notes_(notes), stdin_copy_(std::move(stdin_copy)) {
        // MGD77T fixes its column names; delimited text takes them from the options.
        columns_ = options.format == TrackFormat::Mgd77t ? Mgd77tColumns() : options.columns;
        std::error_code error;
        for (const auto& file : files_) {
            // The error_code overload does not throw: a file whose size cannot be read simply adds
            // nothing to the total used for progress.
            const auto size = std::filesystem::file_size(file, error);
            if (!error) total_bytes_ += size;
        }
    }

    // First pass: surveys, their fields and the extents of their tracks.
    void gather() {
        for (const auto& file : files_) {
            // Header records are read from a file beside each data file, so those of the previous
            // file must not be matched to this one's cruises.
            headers_.clear();
            if (options_.format == TrackFormat::Mgd77t) read_headers(file);
            read_file(file);
        }
        // Thinning may still hold back the last point of a survey; flushing counts it before the
        // extents are used.
        flush_all();
        if (surveys_.empty()) throw InputError("no survey in the input: every row lacks its survey identifier");
    }

    // The position in surveys_ becomes the survey's number in its KELD; fields_of may throw when a
    // track covers too many squares.
    std::vector<builder::SurveyInput> survey_fields() const {
        std::vector<builder::SurveyInput> fields;
        for (std::size_t i = 0; i < surveys_.size(); ++i) fields.push_back(fields_of(i, surveys_[i]));
        return fields;
    }

    std::vector<builder::TrackExtent> extents() const {
        std::vector<builder::TrackExtent> extents;
        for (const auto& survey : surveys_) extents.push_back(survey.extent);
        return extents;
    }

    // Second pass: every point to the writer.
    void write(builder::InventoryStreamWriter& writer) {
        // Setting the writer switches gathering() to false for every later call.
        writer_ = &writer;
        // Only the walk is reset, so the second pass repeats the same measurements and thinning
        // choices while the counts of the first pass stay.
        for (auto& survey : surveys_) {
            survey.row = 0;
            survey.stretches = {};
            survey.held.reset();
            survey.miles_since_kept = 0.0;
        }
        // Progress of the second pass starts at one half, since report_progress adds total_bytes_
        // once a writer is set.
        pass_bytes_ = 0;
        for (const auto& file : files_) read_file(file);
        flush_all();
    }

    // Must precede gather() so the store observes the rows of the first pass.
    void keep_in(TrackStore& store) { store_ = &store; }

    std::vector<SurveyOfStore> store_surveys() const {
        std::vector<SurveyOfStore> surveys;
        for (const auto& survey : surveys_) surveys.push_back({survey.name, survey.file});
        return surveys;
    }

    ImportSummary summary() const {
        ImportSummary summary;
        summary.surveys = surveys_.size();
        for (const auto& survey : surveys_) {
            summary.points += survey.extent.point_count();
            summary.rows += static_cast<std::size_t>(survey.rows);
            // Rows lacking a position are counted in rows but not in positioned_rows.
            summary.unpositioned += static_cast<std::size_t>(survey.rows) - survey.positioned_rows;
        }
        summary.skipped_rows = skipped_;
        return summary;
    }

private:
    bool gathering() const { return writer_ == nullptr; }

    void read_headers(const std::string& file) {
        // An empty path means no header file was found; headers_ then stays empty and add() notes
        // each cruise without a header.
        const std::string path = HeaderFileBeside(file);
        if (!path.empty()) headers_ = ReadMgd77tHeaders(path);
    }

    void read_file(const std::string& path) {
        LineReader lines(path);
        const std::string file = path == stdin_copy_ ? std::string(kStandardInput) : path;  // for messages
        std::string_view text;
        // Skips leading blank lines; the loop stops at the first line with text or at the end of
        // the file.
        while (lines.next(text) && text.empty()) {
        }
        // A line number of 0 means the file had no line at all; empty text means it held only
        // blank lines.
        if (lines.line_number() == 0 || text.empty()) throw InputError(file + ": no header line of column names");
        // The byte order mark is only looked for on the header line.
        if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
        const Layout layout = layout_of(text, file, lines.line_number());
        if (store_) store_->begin_file(file, text, lines.carriage_return(), layout.delimiter);
        DelimitedRow row;
        while (lines.next(text)) {
            // Every 16384th line reports the bytes taken from this file so far, which for
            // compressed input are packed bytes, like the file sizes in total_bytes_.
            if (lines.line_number() % kProgressLines == 0) report_progress(lines.file_bytes_read());
            // Blank rows get no record number, though line numbers in messages still count them.
            if (text.empty()) continue;
            try {
                // Only BadRow is caught here; an InputError from take(), such as an input that
                // changed between passes, ends the import.
                if (!row.split(text, layout.delimiter)) throw BadRow{"a quoted field lacks its closing quote"};
                take(parse(row, layout), file);
                // The store sees every taken row in the first pass and, in the second, receives
                // the point take() made along with the row's own text and line end.
                if (store_ && gathering()) store_->observe(row);
                if (store_ && !gathering()) store_->add(taken_, row, text, lines.carriage_return());
            } catch (const BadRow& bad) {
                skip(file + ":" + std::to_string(lines.line_number()) + ": " + bad.what);
            }
        }
        // Once a file is read whole its bytes move into pass_bytes_, so the in-file count passed
        // next is 0.
        pass_bytes_ += lines.file_bytes_read();
        report_progress(0);
    }

    // The share done: the first pass is the first half of the work, the second the other.
    void report_progress(std::uint64_t bytes_in_file) const {
        if (!options_.progress || total_bytes_ == 0) return;
        // With 1000 bytes in all, 200 read in earlier files of the second pass and 100 in this
        // one: (1000 + 200 + 100) / 2000 gives 0.65.
        const double done = static_cast<double>((gathering() ? 0 : total_bytes_) + pass_bytes_ + bytes_in_file);
        options_.progress(done / (2.0 * static_cast<double>(total_bytes_)));
    }

    Layout layout_of(std::string_view header_line, const std::string& file, std::size_t line_number) const {
        Layout layout;
        // An explicit delimiter wins; otherwise it is guessed from the header line alone.
        layout.delimiter = options_.delimiter ? options_.delimiter : GuessDelimiter(header_line);
        DelimitedRow header;
        header.split(header_line, layout.delimiter);
        // A missing column throws with every column name of the header, so the user can see what
        // the file offers.
        const auto column = [&](const std::string& name) {
            const auto index = FindColumn(header, name);
            if (!index) {
                std::string names;
                for (std::size_t i = 0; i < header.size(); ++i) names += (i ? ", " : "") + std::string(header[i]);
                throw InputError(file + ":" + std::to_string(line_number) + ": no column '" + name +
                                 "' in the header line (columns: " + names + ")");
            }
            return *index;
        };
        // With a fixed survey name no survey column is looked up at all.
        if (options_.survey_name.empty()) layout.survey = column(columns_.survey);
        layout.lat = column(columns_.lat);
        layout.lon = column(columns_.lon);
        if (!columns_.line.empty()) layout.line = column(columns_.line);
        if (!columns_.date.empty()) layout.date = column(columns_.date);
        for (const auto& [component, name] : columns_.components)
            layout.components.emplace_back(component - 1, column(name));
        return layout;
    }

    bool has_value(std::string_view field) const {
        // Missing-value markers must match the whole field exactly.
        if (field.empty()) return false;
        for (const auto& missing : options_.missing_values)
            if (field == missing) return false;
        return true;
    }

    // A component column marks the component observed where it holds a value; with
    // observed_nonzero, 0/1 flag columns, a value that reads as the number 0 does not.
    bool observed(std::string_view field) const {
        if (!has_value(field)) return false;
        if (!options_.observed_nonzero) return true;
        double value = 0.0;
        const auto [end, status] = std::from_chars(field.data(), field.data() + field.size(), value);
        // Only a field that parses entirely as the number 0, such as "0" or "0.0", counts as
        // unobserved; "-", "abc" or "0x" still count as observed.
        return !(status == std::errc{} && end == field.data() + field.size() && value == 0.0);
    }

    // Returns degrees times 10,000, rounded; a value outside low..high or not wholly a finite
    // number makes the row bad.
    static std::int32_t degrees(std::string_view text, double low, double high, const char* what) {
        // std::from_chars does not accept a leading '+', so it is dropped first.
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        double value = 0.0;
        const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars can read "inf" and "nan", hence the finite check; trailing text after the
        // number is also rejected.
        if (status != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
            throw BadRow{std::string(what) + " '" + Shown(text) + "' is not a number"};
        if (value < low || value > high)
            throw BadRow{std::string(what) + " " + Shown(text) + " lies outside " +
                         std::to_string(static_cast<int>(low)) + ".." + std::to_string(static_cast<int>(high))};
        // For example "45.5" gives 455000.
        return static_cast<std::int32_t>(std::llround(value * 10000.0));
    }

    Row parse(const DelimitedRow& fields, const Layout& layout) const {
        Row row;
        // A fixed survey name puts every row of every file into that one survey.
        row.survey = options_.survey_name.empty() ? fields[layout.survey] : std::string_view(options_.survey_name);
        if (!has_value(row.survey)) throw BadRow{"no survey identifier"};
        const std::string_view lat = fields[layout.lat], lon = fields[layout.lon];
        // Latitude and longitude must be both present or both missing; a row with neither is kept
        // as an unpositioned record.
        if (has_value(lat) != has_value(lon)) throw BadRow{has_value(lat) ? "a latitude without longitude" : "a longitude without latitude"};
        if (has_value(lat)) {
            row.has_position = true;
            row.lat = degrees(lat, -90.0, 90.0, "latitude");
            // Longitude is accepted from -180 to 360 and then handed to builder::NormalLongitude.
            row.lon = builder::NormalLongitude(degrees(lon, -180.0, 360.0, "longitude"));
        }
        if (layout.line) row.line = fields[*layout.line];
        if (layout.date) {
            const std::string_view date = fields[*layout.date];
            if (has_value(date)) {
                // Only the first four characters are passed on, and YearOf checks that they are
                // digits.
                row.year = YearOf(std::string(date.substr(0, 4)));
                if (row.year == 0) throw BadRow{"date '" + Shown(date) + "' does not begin with a four-digit year"};
            }
        }
        for (const auto& [component, column] : layout.components)
            if (observed(fields[column])) row.observed[component] = true;
        return row;
    }

    void skip(const std::string& message) {
        // The second pass meets the same bad rows again; returning here reports and counts each
        // one once.
        if (!gathering()) return;  // reported in the first pass
        // Without skip_bad the first bad row ends the whole import.
        if (!options_.skip_bad) throw InputError(message);
        if (skipped_ < kShownSkippedRows) notes_ << "skipped " << message << '\n';
        ++skipped_;
    }

    // The survey of `row`, found or (in the first pass) new; nullopt while it does not exist yet.
    std::optional<std::size_t> find(std::string_view name) {
        // Consecutive rows mostly belong to one survey, so last_ is tried before the hash lookup.
        if (last_ < surveys_.size() && surveys_[last_].name == name) return last_;
        const auto found = index_.find(std::string(name));
        // A name not yet seen: take() adds it in the first pass, and in the second it means the
        // input changed.
        if (found == index_.end()) return std::nullopt;
        last_ = found->second;
        return last_;
    }

    std::size_t add(std::string_view name, const std::string& file) {
        // The limit comes from the four digits of the KELD number after the project code.
        if (surveys_.size() == kMaxSurveys)
            throw InputError("more than " + std::to_string(kMaxSurveys) + " surveys: import them into several inventories");
        SurveyTrack survey;
        survey.name = std::string(name);
        survey.file = file;
        if (options_.format == TrackFormat::Mgd77t) {
            // The header records are those of the file where the survey first appears.
            const auto header = headers_.find(survey.name);
            if (header != headers_.end()) {
                survey.header_lines = Mgd77tHeaderLines(header->second);
                const HeaderRecord& record = header->second;
                const auto year = [&](const char* field) {
                    const auto value = record.find(field);
                    return value == record.end() ? 0 : YearOf(value->second);
                };
                survey.first_year = year("DATE_DEP");
                survey.last_year = year("DATE_ARR");
            } else {
                notes_ << file << ": no header record for cruise " << survey.name << '\n';
            }
        }
        if (survey.header_lines.empty())
            survey.header_lines.push_back((survey.name + "  from " + BaseName(file)).substr(0, builder::kHeaderLineLength));
        // The survey's index is its size before the push, which fields_of later turns into its
        // number.
        survey.id = identifier(survey.name, surveys_.size());
        index_.emplace(survey.name, surveys_.size());
        surveys_.push_back(std::move(survey));
        return last_ = surveys_.size() - 1;
    }

    // The inventory keeps 8 characters of a survey's name. Two names that would share them are an
    // error, unless short_ids gives every longer name the first 4 characters and the survey's
    // number; the full name stays in the header text (line 1 of a delimited-text survey).
    std::string identifier(const std::string& name, std::size_t index) {
        std::string id = name.substr(0, 8);
        // For example "ATLANTIS2021" as survey index 6 with short_ids gives "ATLA" followed by the
        // number 7 as written by fixed::I.
        if (name.size() > 8 && options_.short_ids)
            id = name.substr(0, 4) + fixed::I(static_cast<std::int64_t>(index + 1), 4, 4);
        // ids_ keeps the first name that took an identifier, so a second name cutting to the same
        // 8 characters throws; one name twice never gets here, as find() returns its survey.
        const auto [taken, fresh] = ids_.emplace(id, name);
        if (!fresh)
            throw InputError("surveys '" + taken->second + "' and '" + name + "' would share the identifier '" + id +
                             "' (the inventory keeps 8 characters)" +
                             (options_.short_ids ? "" : ": rename one, or --short-ids makes unique identifiers"));
        if (name.size() > 8)
            notes_ << "survey '" << name << "' is identified " << (options_.short_ids ? "as" : "by its first 8 characters")
                   << (options_.short_ids ? " '" + id + "'" : std::string()) << '\n';
        return id;
    }

    // Turns a parsed row into a point with its record number and stretch, counts it in the first
    // pass and passes positioned points to thinning or straight to emit.
    void take(const Row& row, const std::string& file) {
        std::optional<std::size_t> index = find(row.survey);
        builder::PointInput point;
        builder::StretchStep step;
        if (row.has_position) {
            point.lat = row.lat;
            point.lon = row.lon;
            // A survey's first point and the first point of each of its lines begin a line: the
            // mark tells the tools that draw tracks to lift the pen before it.
            const bool line_start = !index || surveys_[*index].stretches.empty() || surveys_[*index].line != row.line;
            if (line_start) point.code[0] = kLineStartMark;
            if (index) step = surveys_[*index].stretches.Measure(row.lat, row.lon, line_start);
            // This check comes before add() and before the record number increments, so a rejected
            // row neither creates a survey nor takes a record number.
            if (step.tenths > kMaxStretchTenths)
                throw BadRow{"the position lies " + std::to_string(std::llround(step.miles)) +
                             " nautical miles from the one before (a stretch holds at most 3276.7)"};
            // Unpositioned rows keep a default point and step; they only get a record number.
            point.stretch = static_cast<std::int16_t>(step.tenths);
        }
        if (!index) {
            // New surveys are only made in the first pass; a name unseen then means the file was
            // different when reread.
            if (!gathering()) throw InputError(file + ": the input changed while it was read");
            index = add(row.survey, file);
        }
        SurveyTrack& survey = surveys_[*index];
        // Every row, positioned or not, takes the next record number, the same in both passes
        // since the walk is reset.
        point.record = ++survey.row;
        // Kept for the store, which adds it together with the row in the second pass.
        taken_ = {*index, point.record, row.has_position, row.lat, row.lon};
        // Counting only while gathering keeps the second pass from doubling the totals.
        if (gathering()) count_row(survey, row);
        if (!row.has_position) return;
        // '2' marks a component as observed at this point, '0' as not.
        for (int c = 0; c < kComponents; ++c) point.code[1 + c] = row.observed[c] ? '2' : '0';
        // Taking the position only after a valid Measure makes the next row measure from the last
        // accepted one.
        survey.stretches.Take(row.lat, row.lon, step);
        if (survey.line != row.line) survey.line = row.line;
        // The line-start mark is read from the point, not recomputed, since thinning must keep
        // that point.
        if (options_.thin_miles > 0.0)
            thin(*index, point, point.code[0] == kLineStartMark, step.miles);
        else
            emit(*index, point);
    }

    // A point goes into the inventory: counted in the first pass, written in the second.
    void emit(std::size_t index, const builder::PointInput& point) {
        // Because both passes route points through here, the second pass writes exactly the points
        // whose counts the first pass gathered.
        if (gathering())
            count_point(surveys_[index], point);
        else
            writer_->Put(index, point);
    }

    // Compares code[1..5] only, leaving the line-start mark out.
    static bool SameComponents(const builder::PointInput& a, const builder::PointInput& b) {
        return std::equal(a.code.begin() + 1, a.code.end(), b.code.begin() + 1);
    }

    // Thinning keeps a point when the track has gone thin_miles since the last point kept, at the
    // start and the end of a line, and as the last point before the observed components change;
    // a point left out hands its stretch on to the next one kept, which so carries the summed
    // stretch of points that all observed what it did. Each survey holds back its latest point
    // until the next one shows whether it must be kept.
    void thin(std::size_t index, builder::PointInput point, bool line_start, double miles) {
        SurveyTrack& survey = surveys_[index];
        // A line start first flushes the held point, keeping the last point of the previous line,
        // and is itself always kept.
        if (line_start) {
            flush(index);
            emit(index, point);
            survey.miles_since_kept = 0.0;
            return;
        }
        // The held point is the last one before the components change, so it is kept and the
        // distance starts again.
        if (survey.held && !SameComponents(*survey.held, point)) {
            flush(index);
            survey.miles_since_kept = 0.0;
        }
        if (survey.held) {
            // The dropped point's stretch passes on: a held stretch of 12 tenths and this point's
            // 8 give 20.
            const std::int64_t tenths = std::int64_t{point.stretch} + survey.held->stretch;
            if (tenths > kMaxStretchTenths)
                throw InputError("survey " + survey.name + ": thinning sums a stretch longer than 3276.7 nautical miles");
            point.stretch = static_cast<std::int16_t>(tenths);
            survey.held.reset();
        }
        // Distance runs on the true miles of each step, not on the rounded stretch tenths.
        survey.miles_since_kept += miles;
        // With thin_miles 5 and steps of 2, 2 and 1.5 miles, the first two are held and dropped in
        // turn and the third is kept with all three stretches summed.
        if (survey.miles_since_kept >= options_.thin_miles) {
            emit(index, point);
            survey.miles_since_kept = 0.0;
        } else {
            survey.held = point;
        }
    }

    // Emits the held point, if any, so no stretch handed on is lost.
    void flush(std::size_t index) {
        SurveyTrack& survey = surveys_[index];
        if (!survey.held) return;
        emit(index, *survey.held);
        survey.held.reset();
    }

    void flush_all() {
        for (std::size_t i = 0; i < surveys_.size(); ++i) flush(i);
    }

    // Component records count only positioned rows; the years widen from the first dated row on.
    void count_row(SurveyTrack& survey, const Row& row) const {
        ++survey.rows;
        if (row.has_position) ++survey.positioned_rows;
        if (row.has_position)
            for (int c = 0; c < kComponents; ++c)
                if (row.observed[c]) ++survey.component_records[c];
        if (row.year == 0) return;
        // The post-increment makes first_dated true only for the survey's first dated row.
        const bool first_dated = survey.dated_rows++ == 0;
        survey.first_year = first_dated ? row.year : std::min(survey.first_year, row.year);
        survey.last_year = first_dated ? row.year : std::max(survey.last_year, row.year);
    }

    // Only emitted points are counted; since a dropped point's stretch passes to a kept one, the
    // summed tenths are the same with or without thinning.
    static void count_point(SurveyTrack& survey, const builder::PointInput& point) {
        survey.extent.Add(point);
        survey.tenths += point.stretch;
        for (int c = 0; c < kComponents; ++c)
            if (point.code[1 + c] == '2') survey.component_tenths[c] += point.stretch;
    }

    builder::SurveyInput fields_of(std::size_t index, const SurveyTrack& survey) const {
        builder::SurveyInput fields;
        // The project code, made 4 characters by fixed::A, followed by the survey's number from 1.
        fields.keld = fixed::A(options_.project_code, 4) + fixed::I(static_cast<std::int64_t>(index + 1), 4, 4);
        fields.survey_id = survey.id;
        fields.date_added = options_.date_added;
        fields.availability = std::string(kComponents, '0');
        for (int c = 0; c < kComponents; ++c)
            if (survey.component_records[c] > 0) fields.availability[c] = '2';  // digital, measured along its stretches
        fields.volume = options_.volume;
        // Named after the file where the survey first appeared, cut to 8 characters.
        fields.data_file = BaseName(survey.file).substr(0, 8);
        // Both stay 0 when neither a header nor a row gave a year.
        fields.first_year = static_cast<std::int16_t>(survey.first_year);
        fields.last_year = static_cast<std::int16_t>(survey.last_year);
        fields.digital_records = survey.rows;
        fields.track_miles = miles(survey.tenths);
        for (int c = 0; c < kComponents; ++c) {
            fields.trk_pairs[2 * c] = survey.component_records[c];
            fields.trk_pairs[2 * c + 1] = miles(survey.component_tenths[c]);
        }
        fields.header_lines = survey.header_lines;
        // A track whose extent spans more 10-degree squares than a block holds cannot be written,
        // so the import stops here.
        const std::size_t squares = survey.extent.squares().size();
        if (squares > static_cast<std::size_t>(builder::SquareCapacity(family_)))
            throw InputError("survey " + survey.name + " covers " + std::to_string(squares) +
                             " 10-degree squares; a block of this inventory holds at most " +
                             std::to_string(builder::SquareCapacity(family_)));
        return fields;
    }

    // Rounds tenths to whole miles and caps them at the int32 maximum: 12345 tenths give 1235
    // miles.
    static std::int32_t miles(std::int64_t tenths) {
        return static_cast<std::int32_t>(std::min<std::int64_t>(std::llround(static_cast<double>(tenths) / 10.0),
                                                                std::numeric_limits<std::int32_t>::max()));
    }

    // A reference: ImportTracks keeps the vector alive for the importer's whole life.
    const std::vector<std::string>& files_;
    Family family_;
    const ImportOptions& options_;
    std::ostream& notes_;
    std::string stdin_copy_;
    std::uint64_t total_bytes_ = 0;  // of every file, as they lie on disk
    std::uint64_t pass_bytes_ = 0;   // of the files read whole in this pass
    ColumnNames columns_;
    std::map<std::string, HeaderRecord> headers_;  // of the file being read
    std::vector<SurveyTrack> surveys_;
    // Survey name to its position in surveys_.
    std::unordered_map<std::string, std::size_t> index_;
    std::map<std::string, std::string> ids_;  // identifier -> name
    // The last survey found or added, tried first by find().
    std::size_t last_ = 0;
    // Only the first pass counts skipped rows.
    std::size_t skipped_ = 0;
    // Null throughout the first pass; gathering() depends on that.
    builder::InventoryStreamWriter* writer_ = nullptr;
    TrackStore* store_ = nullptr;
    StoredPoint taken_;  // what take() made of the last row
};

// What standard input gives, copied once into a file that is removed again.
class StdinCopy {
public:
    StdinCopy() = default;
    StdinCopy(const StdinCopy&) = delete;
    StdinCopy& operator=(const StdinCopy&) = delete;
    // The copy lies in ImportTracks's scope, so the file is removed even when the import throws.
    ~StdinCopy() {
        if (!path_.empty()) std::remove(path_.c_str());
    }

    // The first call reads all of standard input into a hidden file of the output folder; later
    // calls return that same path, so "-" given twice reads the same copy.
    const std::string& path(const std::string& folder) {
        if (!path_.empty()) return path_;
        path_ = (folder.empty() ? std::string(".") : folder) + "/.import_tracks-stdin";
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        std::vector<char> buffer(1 << 16);
        // read() fails on the last, short block, but gcount() still holds its length, so that
        // block is written too.
        while (std::cin.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || std::cin.gcount() > 0)
            out.write(buffer.data(), std::cin.gcount());
        // bad() marks a read error; the end of input alone only sets eof and fail.
        if (std::cin.bad()) throw InputError("cannot read standard input");
        out.close();
        if (!out) throw InputError("cannot write " + path_);
        return path_;
    }
    // Empty when no input was "-".
    std::string made() const { return path_; }

private:
    std::string path_;
};

// Runs before any file is opened, so bad options fail before any output is made.
void CheckOptions(const ImportOptions& options, const ColumnNames& columns, Family family) {
    if (options.format == TrackFormat::Mgd77t && family != Family::Trk)
        throw InputError("MGD77T cruises go into a \"trk\" inventory: the data base code must begin with \"trk\"");
    if ((columns.survey.empty() && options.survey_name.empty()) || columns.lat.empty() || columns.lon.empty())
        throw InputError("the survey (or --survey-name), latitude and longitude columns must be named");
    if (!options.survey_name.empty() && options.format == TrackFormat::Mgd77t)
        throw InputError("--survey-name is for delimited text: an MGD77T record names its cruise");
    if (!options.survey_name.empty() && !columns.survey.empty())
        throw InputError("--survey and --survey-name exclude each other");
    // Written as a negation so that NaN fails as well.
    if (!(options.thin_miles >= 0.0 && options.thin_miles <= 1000.0))
        throw InputError("--thin takes 0 to 1000 nautical miles");
    for (const auto& [component, name] : columns.components)
        if (component < 1 || component > kComponents)
            throw InputError("component " + std::to_string(component) + " of column '" + name + "' is not 1 to 5");
    if (options.project_code.empty() || options.project_code.size() > 4)
        throw InputError("project code '" + options.project_code + "' must have 1 to 4 characters");
    if (options.project_name.size() > 15)
        throw InputError("project name '" + options.project_name + "' is longer than 15 characters");
    if (options.volume.size() > 4) throw InputError("volume '" + options.volume + "' is longer than 4 characters");
}

}  // namespace

// Component 1 comes from two bathymetry columns, 2 from three magnetic columns and 3 from two
// gravity columns; components 4 and 5 have none.
ColumnNames Mgd77tColumns() {
    ColumnNames columns;
    columns.survey = "SURVEY_ID";
    columns.lat = "LAT";
    columns.lon = "LON";
    columns.date = "DATE";
    columns.components = {{1, "BAT_TTIME"}, {1, "CORR_DEPTH"}, {2, "MAG_TOT"}, {2, "MAG_TOT2"},
                          {2, "MAG_RES"},   {3, "GRA_OBS"},    {3, "FREEAIR"}};
    return columns;
}

ImportSummary ImportTracks(const std::vector<std::string>& files, const std::string& folder,
                           const std::string& database, const ImportOptions& options, std::ostream& notes) {
    const Family family = builder::FamilyOf(database);
    // The columns checked are the ones the import will use, MGD77T's own for that format.
    CheckOptions(options, options.format == TrackFormat::Mgd77t ? Mgd77tColumns() : options.columns, family);
    if (files.empty()) throw InputError("no track file given");

    // Standard input ("-") is read twice like every input: it is kept in a file of the output
    // folder meanwhile, removed at the end.
    std::vector<std::string> paths = files;
    StdinCopy copy;
    // Every "-" becomes the path of the one copy of standard input.
    for (std::string& path : paths)
        if (path == "-") path = copy.path(folder);
    Importer importer(paths, family, options, notes, copy.made());
    const std::string base = builder::InventoryFileBase(folder, database);
    std::unique_ptr<TrackStore> store;
    if (options.store) {
        // The store is written beside the inventory, under the same base name.
        store = std::make_unique<TrackStore>(base + ".gpkg", database, options,
                                             options.format == TrackFormat::Mgd77t ? Mgd77tColumns() : options.columns);
        importer.keep_in(*store);
    }
    // The writer needs every survey's fields and extent, so the first pass must end before it is
    // built.
    importer.gather();
    const auto fields = importer.survey_fields();

    builder::BuildOptions build = options.build;
    build.family = family;
    // The second pass changes none of the counts the summary reads, so it is taken now.
    ImportSummary summary = importer.summary();
    summary.files.inventory = base + ".inv";
    summary.files.codes = base + ".cod";
    builder::InventoryStreamWriter writer(summary.files.inventory, fields, importer.extents(), build);
    // The store is opened with the fields before the second pass adds rows to it.
    if (store) store->open(fields);
    importer.write(writer);
    // Finish() returns the path recorded as the plan file.
    summary.files.plan = writer.Finish();
    if (store) {
        store->finish(fields, importer.store_surveys());
        summary.store = base + ".gpkg";
    }

    // The codes file lists the one project of this import, its code and name.
    builder::InventoryInput codes;
    codes.projects.push_back({options.project_code, options.project_name});
    std::ofstream out(summary.files.codes, std::ios::binary | std::ios::trunc);
    if (!out) throw InputError("cannot create " + summary.files.codes);
    builder::WriteCodes(codes, out);
    out.close();
    // Checked after close() so that a failed final write is reported too.
    if (!out) throw InputError("cannot write " + summary.files.codes);
    return summary;
}

}  // namespace tracks
