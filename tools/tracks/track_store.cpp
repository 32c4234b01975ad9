/*
 * Keeps every row of an import's track files in a typed record store, working in two passes over
 * the same files. In the first pass begin_file maps each header column to a store column, matched
 * by name and by which occurrence of that name it is, adding columns as new names appear, and
 * observe narrows each column's type from the values it sees. open then fixes the columns and
 * their types, letting the MGD77T format's own types win, and creates the StoreWriter. In the
 * second pass begin_file maps each file again and add writes one record per row; finish writes the
 * survey table. add and finish use the writer, so open must come before them.
 */
#include "tools/tracks/track_store.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "tools/lib/inventory_writer.h"

namespace tracks {
namespace {

using builder::InputError;
using record_store::ColumnType;

// A table holds at most 2,000 columns in SQLite as built; the records layer has 9 of its own.
constexpr std::size_t kMaxColumns = 1991;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number whose text a number field gives back unchanged in value: no sign "+", no leading zero
// before another digit (an identifier such as "0042" stays text), finite.
ColumnType TypeOf(std::string_view text) {
    std::string_view digits = text;
    // A leading minus is looked past here so that "-0042" falls under the same leading-zero rule
    // as "0042".
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    // Anything not starting with a digit or a dot is text: "abc", "+5" and "" all return here,
    // while ".5" and "-.5" go on to be parsed.
    if (digits.empty() || !IsDigit(digits.front())) {
        if (digits.empty() || digits.front() != '.') return ColumnType::Text;
    }
    // "0042" stays text, but "0" and "0.5" pass, because a lone zero or a zero followed by a dot
    // is not a leading zero.
    if (digits.size() > 1 && digits[0] == '0' && IsDigit(digits[1])) return ColumnType::Text;
    const char* end = text.data() + text.size();
    std::int64_t whole = 0;
    // The whole text must be an int64, so "12" is Integer, while "12.5" stops at the dot and goes
    // on to the double parse; a number too large for int64 fails here and may still be Real.
    const auto [at, status] = std::from_chars(text.data(), end, whole);
    if (status == std::errc{} && at == end) return ColumnType::Integer;
    double value = 0;
    const auto [real_at, real_status] = std::from_chars(text.data(), end, value);
    // "1e5" is Real; "1e999" overflows, fails the status check and stays Text.
    if (real_status == std::errc{} && real_at == end && std::isfinite(value)) return ColumnType::Real;
    return ColumnType::Text;
}

// The types the MGD77T format gives its fields; a field it does not know is typed by its values.
std::optional<ColumnType> Mgd77tType(std::string_view name) {
    // Names are matched exactly, with case; a name on none of the lists gets nullopt, and open
    // then uses the type learnt from its values.
    static constexpr std::string_view kIntegers[] = {"TIMEZONE", "POS_TYPE", "NAV_QUALCO", "BAT_CPCO", "BAT_TYPCO",
                                                     "BAT_QUALCO", "MAG_RESSEN", "MAG_QUALCO", "GRA_QUALCO"};
    static constexpr std::string_view kReals[] = {"TIME", "LAT", "LON", "BAT_TTIME", "CORR_DEPTH", "MAG_TOT",
                                                  "MAG_TOT2", "MAG_RES", "MAG_DICORR", "MAG_SDEPTH", "GRA_OBS",
                                                  "EOTVOS", "FREEAIR"};
    static constexpr std::string_view kTexts[] = {"SURVEY_ID", "DATE", "LINEID", "POINTID"};
    for (std::string_view known : kIntegers)
        if (name == known) return ColumnType::Integer;
    for (std::string_view known : kReals)
        if (name == known) return ColumnType::Real;
    for (std::string_view known : kTexts)
        if (name == known) return ColumnType::Text;
    return std::nullopt;
}

std::optional<double> Degrees(std::string_view text) {
    // std::from_chars rejects a leading plus, so it is dropped first; "+12.5" gives 12.5, while
    // "12.5W" gives nothing because all of the text must be consumed.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [at, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc{} || at != text.data() + text.size()) return std::nullopt;
    return value;
}

template <typename Number>
bool Whole(std::string_view text, Number& value) {
    // Same rule as Degrees, for integers: "+5" gives 5, and "5 " fails because the trailing space
    // is left over.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [at, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc{} && at == text.data() + text.size();
}

// An MGD77T record's time in UTC, "YYYY-MM-DDTHH:MM:SS.sssZ": DATE (YYYYMMDD), TIME (hours and
// minutes, hhmm.mmm) and TIMEZONE (the hours that bring the time to UTC when added). Empty when
// the date or the time is missing or no date.
std::string Mgd77tTime(std::string_view date, std::string_view time, std::string_view zone) {
    using namespace std::chrono;
    int ymd = 0, hours_to_utc = 0;
    const auto parsed = Degrees(time);  // a plain decimal number, as degrees are
    if (date.size() != 8 || !Whole(date, ymd) || !parsed) return {};
    // An empty TIMEZONE leaves hours_to_utc at 0, treating the time as already UTC; a zone that is
    // not a whole number voids the time.
    if (!zone.empty() && !Whole(zone, hours_to_utc)) return {};
    const double clock = *parsed;
    // YYYYMMDD is split by division; day.ok() below rejects a month of 13 or a day of 0.
    const year_month_day day{year{ymd / 10000}, month{static_cast<unsigned>(ymd / 100 % 100)},
                             std::chrono::day{static_cast<unsigned>(ymd % 100)}};
    if (!day.ok() || clock < 0) return {};
    const double hours = std::floor(clock / 100.0);
    // The hundreds are hours and the rest is minutes with their fraction: TIME 1430.5 gives 14
    // hours and 870.5 minutes in all, or 52,230,000 ms. A minute part of 60 or more is carried,
    // not rejected: 1275 becomes 13:15.
    const double minutes = hours * 60.0 + (clock - hours * 100.0);
    // The zone is added in whole hours: a zone of 5 adds 18,000,000 ms.
    const std::int64_t ms = std::llround(minutes * 60000.0) + std::int64_t{hours_to_utc} * 3'600'000;
    const sys_time<milliseconds> utc = sys_days{day} + milliseconds{ms};
    // The UTC date can differ from DATE: TIME 2300 with zone 3 lands at 02:00 on the following
    // day.
    const sys_days utc_day = floor<days>(utc);
    const year_month_day utc_date{utc_day};
    // hh_mm_ss at millisecond precision gives the milliseconds as subseconds for the ".sss" part.
    const auto of_day = hh_mm_ss{utc - utc_day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(utc_date.year()),
                  static_cast<unsigned>(utc_date.month()), static_cast<unsigned>(utc_date.day()),
                  static_cast<int>(of_day.hours().count()), static_cast<int>(of_day.minutes().count()),
                  static_cast<int>(of_day.seconds().count()), static_cast<int>(of_day.subseconds().count()));
    return text;
}

}  // namespace

// Learns a store column's type from its values. integer and real both start true; a Real value
// clears integer, and a Text value clears both. So "3" then "2.5" gives Real, and "3" then "x"
// gives Text.
struct TrackStore::Column {
    std::string name;
    bool any = false, integer = true, real = true;

    void take(std::string_view value) {
        // Once both flags are cleared the type can only be Text, so later values are not parsed.
        if (!integer && !real) return;
        any = true;
        const ColumnType type = TypeOf(value);
        if (type != ColumnType::Integer) integer = false;
        if (type == ColumnType::Text) real = false;
    }
    ColumnType type() const {
        // A column that never held a value is Text.
        if (!any) return ColumnType::Text;
        return integer ? ColumnType::Integer : real ? ColumnType::Real : ColumnType::Text;
    }
};

// options is held by reference, so the caller's ImportOptions must outlive the store.
TrackStore::TrackStore(std::string path, std::string data_base, const ImportOptions& options, ColumnNames columns)
    : path_(std::move(path)), data_base_(std::move(data_base)), options_(options), names_(std::move(columns)) {}

TrackStore::~TrackStore() = default;

bool TrackStore::has_value(std::string_view field) const {
    // The empty field and each of missing_values, matched exactly, mean no value; such fields are
    // neither typed nor stored.
    if (field.empty()) return false;
    for (const auto& missing : options_.missing_values)
        if (field == missing) return false;
    return true;
}

void TrackStore::begin_file(const std::string& file, std::string_view header_line, bool carriage_return,
                            char delimiter) {
    // The line end is restored so that the header line add keeps for a survey is the file's own
    // text.
    current_header_line_ = std::string(header_line) + (carriage_return ? "\r" : "");
    DelimitedRow header;
    header.split(header_line, delimiter);
    mapping_.clear();
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name(header[i]);
        // The k-th column of a name in this file is the k-th store column of that name.
        std::size_t earlier = 0;
        // Counts earlier header columns of the same name. For "A,B,A" the second A has earlier =
        // 1, so it maps to the second store column named A, which is appended if only one exists.
        for (std::size_t j = 0; j < i; ++j) earlier += header[j] == header[i] ? 1 : 0;
        std::size_t found = columns_.size();
        for (std::size_t c = 0, seen = 0; c < columns_.size(); ++c) {
            if (columns_[c].name != name) continue;
            if (seen++ == earlier) {
                found = c;
                break;
            }
        }
        if (found == columns_.size()) {
            // Once open has created the writer, the store's columns are fixed; a second-pass
            // header that needs a new column means the file is not the one read in the first pass.
            if (writer_) throw InputError(file + ": the input changed while it was read");
            if (columns_.size() == kMaxColumns)
                throw InputError(file + ": more than " + std::to_string(kMaxColumns) +
                                 " columns, more than the record store holds (import with --no-store)");
            columns_.push_back({name});
        }
        mapping_.push_back(found);
    }
    // The column's index in this header, or -1 when its name is empty or the header does not have
    // it.
    const auto position = [&](const std::string& name) -> std::ptrdiff_t {
        if (name.empty()) return -1;
        const auto index = FindColumn(header, name);
        return index ? static_cast<std::ptrdiff_t>(*index) : -1;
    };
    lat_ = position(names_.lat);
    lon_ = position(names_.lon);
    line_ = position(names_.line);
    date_ = position(names_.date);
    const bool mgd77t = options_.format == TrackFormat::Mgd77t;
    // TIME and TIMEZONE are looked up only for MGD77T, where time_of builds the UTC time from
    // them.
    time_ = mgd77t ? position("TIME") : -1;
    zone_ = mgd77t ? position("TIMEZONE") : -1;
}

void TrackStore::observe(const DelimitedRow& row) {
    // Fields beyond the header are ignored, and a short row leaves the remaining columns
    // untouched.
    const std::size_t count = std::min(row.size(), mapping_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view value = row[i];
        if (has_value(value)) columns_[mapping_[i]].take(value);
    }
}

void TrackStore::open(const std::vector<builder::SurveyInput>& fields) {
    // Survey identifiers are kept by inventory index for add, which looks them up by point.survey.
    for (const auto& survey : fields) survey_ids_.push_back(survey.survey_id);
    record_store::StoreSetup setup;
    setup.data_base = data_base_;
    const bool mgd77t = options_.format == TrackFormat::Mgd77t;
    setup.format = mgd77t ? "mgd77t" : "csv";
    setup.import_date = options_.date_added;
    setup.source_lines = mgd77t;
    setup.utc_times = mgd77t;
    std::vector<std::string> names;
    for (const Column& column : columns_) names.push_back(column.name);
    const auto field_names = record_store::FieldNames(names);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        // For MGD77T a field named by the format keeps the format's type even when its values
        // would give another one.
        const auto known = mgd77t ? Mgd77tType(names[i]) : std::nullopt;
        setup.columns.push_back({names[i], field_names[i], known ? *known : columns_[i].type()});
    }
    writer_ = std::make_unique<record_store::StoreWriter>(path_, std::move(setup));
}

std::string_view TrackStore::time_of(const DelimitedRow& row) {
    const auto field = [&](std::ptrdiff_t index) { return index < 0 ? std::string_view{} : row[static_cast<std::size_t>(index)]; };
    if (options_.format == TrackFormat::Mgd77t) {
        // The composed time is kept in time_text_ so that the returned view lives until the next
        // call.
        time_text_ = Mgd77tTime(field(date_), field(time_), field(zone_));
        return time_text_;
    }
    const std::string_view date = field(date_);
    // For delimited text the date column's text is stored as it stands, or nothing when it has no
    // value.
    return has_value(date) ? date : std::string_view{};
}

void TrackStore::add(const StoredPoint& point, const DelimitedRow& row, std::string_view line, bool carriage_return) {
    // A header line is appended only when the point's survey is the next one not yet seen, so each
    // survey keeps the header of the file in which its first record arrives.
    if (point.survey == survey_header_lines_.size()) survey_header_lines_.push_back(current_header_line_);
    // Reset for each row so that columns absent from this file or row stay empty; the views point
    // into row and are used only by writer_->add below.
    values_.assign(columns_.size(), {});
    const std::size_t count = std::min(row.size(), mapping_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view value = row[i];
        if (has_value(value)) values_[mapping_[i]] = value;
    }
    record_store::StoredRecord record;
    // The store numbers surveys from 1, while StoredPoint counts from 0.
    record.survey_number = static_cast<std::int64_t>(point.survey) + 1;
    record.record = point.record;
    if (point.survey < survey_ids_.size()) record.survey_id = survey_ids_[point.survey];
    record.has_position = false;
    // The raw position is stored only when the inventory gave the row one, the file has both
    // columns and both parse. Longitudes of 180 or more are moved into range: 190 becomes -170.
    if (point.has_position && lat_ >= 0 && lon_ >= 0) {
        const auto lat = Degrees(row[static_cast<std::size_t>(lat_)]);
        const auto lon = Degrees(row[static_cast<std::size_t>(lon_)]);
        if (lat && lon) {
            record.has_position = true;
            record.lat = *lat;
            record.lon = *lon >= 180.0 ? *lon - 360.0 : *lon;
            record.inventory_lat = point.lat;
            record.inventory_lon = point.lon;
        }
    }
    if (line_ >= 0) {
        const std::string_view flight_line = row[static_cast<std::size_t>(line_)];
        if (has_value(flight_line)) record.line = flight_line;
    }
    record.time = time_of(row);
    if (options_.format == TrackFormat::Mgd77t) {
        // A copy of the line with its CR restored, so the stored source line matches the file byte
        // for byte.
        line_text_.assign(line.data(), line.size());
        if (carriage_return) line_text_.push_back('\r');
        record.source_line = line_text_;
    }
    record.values = &values_;
    writer_->add(record);
}

void TrackStore::finish(const std::vector<builder::SurveyInput>& fields, const std::vector<SurveyOfStore>& surveys) {
    std::vector<record_store::StoreSurvey> rows;
    // Surveys pair by index, and the table stops at the shorter of the two lists.
    for (std::size_t i = 0; i < fields.size() && i < surveys.size(); ++i) {
        record_store::StoreSurvey row;
        row.number = static_cast<std::int64_t>(i) + 1;
        row.keld = fields[i].keld;
        row.survey_id = fields[i].survey_id;
        row.name = surveys[i].name;
        row.family = builder::FamilyOf(data_base_) == Family::Trk ? "trk" : "aro";
        row.source_file = surveys[i].source_file;
        row.format = options_.format == TrackFormat::Mgd77t ? "mgd77t" : "csv";
        // Each header line of the survey ends with "\n" in the stored text.
        for (const std::string& header : fields[i].header_lines) row.header += header + "\n";
        // A survey that received no record through add has an empty header line.
        row.header_line = i < survey_header_lines_.size() ? survey_header_lines_[i] : std::string{};
        row.record_count = fields[i].digital_records;
        row.first_year = fields[i].first_year;
        row.last_year = fields[i].last_year;
        rows.push_back(std::move(row));
    }
    writer_->finish(rows);
}

}  // namespace tracks
