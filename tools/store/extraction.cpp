/*
 * Takes the surveys a search selected out of a record store and writes their records.
 * ReadSearchResults reads the results file, and MatchSurveys pairs each survey line with the
 * store's survey of the same KELD number after checking data base, identifier and record count.
 * Extract then reads each pair's record range from the store, optionally dropping records outside
 * the polygons, and hands the rest to a RecordOutput between begin_survey and end_survey before
 * closing it. TextFile writes MGD77T source lines or CSV into one file, while Folder opens one
 * output per survey through an OutputMaker and sums their bytes. SearchEstimate and SummaryText
 * compare the bytes written with the search's own estimate.
 */
#include "tools/store/extraction.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "magscan/format/family.h"
#include "magscan/format/fixed_format.h"
#include "tools/lib/survey_input.h"

namespace record_store {
namespace {

using builder::InputError;

// Used so that extensions and per-survey file names compare without regard to case.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(std::string_view text) { return std::string(fixed::trimmed(text)); }

// The header line and one line per polygon vertex come before the survey lines.
std::size_t FirstSurveyLine(const std::vector<AreaPolygon>& polygons) {
    std::size_t line = 2;
    for (const AreaPolygon& polygon : polygons) line += polygon.vertices.size();
    return line;
}

// A CSV field, in quotes when it holds the delimiter, a quote, a line end or blanks at its ends
// (which a reader would take away).
void PutCsvField(std::string& out, std::string_view text) {
    // Leading or trailing blanks or tabs force quotes as well; inside quotes each quote is
    // doubled, so a"b is written as "a""b".
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                                           text.back() == '\t'));
    if (!quoted) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (char c : text) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

class TextFile : public RecordOutput {
public:
    // Binary mode keeps each line end a single '\n' on every platform, and trunc replaces an
    // existing file.
    TextFile(OutputFormat format, std::string path, const StoreReader& store)
        : format_(format), path_(std::move(path)), out_(path_, std::ios::binary | std::ios::trunc) {
        if (!out_) throw InputError("cannot create " + path_);
        if (format_ == OutputFormat::Mgd77t && !store.has_source_lines())
            throw InputError(store.path() + " keeps no MGD77T lines (its records come from " + store.info().format +
                             " files): choose --format csv, gpkg or geojson");
        // CSV opens with one row of the store's column names in column order, which every row
        // written by add follows field for field.
        if (format_ == OutputFormat::Csv) {
            for (std::size_t i = 0; i < store.columns().size(); ++i) {
                if (i) line_.push_back(',');
                PutCsvField(line_, store.columns()[i].name);
            }
            put_line();
        }
    }

    void begin_survey(const StoreSurvey& survey) override {
        // One header line: the cruises of one file share the format's columns.
        if (format_ == OutputFormat::Mgd77t && !header_written_) {
            line_ = survey.header_line;
            put_line();
            header_written_ = true;
        }
    }

    // put_line always leaves line_ empty, so each record starts a fresh line: MGD77T copies the
    // stored line as it is, and CSV writes every value through ValueText, with nulls as empty
    // fields.
    void add(const RecordView& record) override {
        if (format_ == OutputFormat::Mgd77t) {
            line_.assign(record.source_line);
        } else {
            for (std::size_t i = 0; i < record.values.size(); ++i) {
                if (i) line_.push_back(',');
                PutCsvField(line_, ValueText(record.values[i]));
            }
        }
        put_line();
    }

    void end_survey() override {}

    // A failed flush or any earlier failed write leaves the stream bad, so write errors surface
    // here rather than at each line; the count returned includes the newlines.
    std::uint64_t close() override {
        out_.close();
        if (!out_) throw InputError("cannot write " + path_);
        return bytes_;
    }

private:
    void put_line() {
        line_.push_back('\n');
        out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
        bytes_ += line_.size();
        line_.clear();
    }

    OutputFormat format_;
    std::string path_;
    std::ofstream out_;
    std::string line_;
    bool header_written_ = false;
    std::uint64_t bytes_ = 0;
};

class Folder : public RecordOutput {
public:
    Folder(std::string folder, OutputFormat format, OutputMaker make)
        : folder_(std::move(folder)), format_(format), make_(std::move(make)) {
        // create_directories reports no error when the folder already exists, so an existing
        // folder is reused.
        std::error_code error;
        std::filesystem::create_directories(folder_, error);
        if (error) throw InputError("cannot create the folder " + folder_ + ": " + error.message());
    }

    void begin_survey(const StoreSurvey& survey) override {
        // Named after the survey in characters every file system takes; the KELD number tells
        // apart surveys whose names read alike.
        std::string name;
        // A blank name falls back to the KELD number; 'RV 12/3' becomes 'RV_12_3'.
        for (char c : survey.name.empty() ? survey.keld : survey.name)
            name.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ? c : '_');
        // Names are compared lowercased, so 'Ab' after 'AB' counts as taken and gets '_' plus its
        // KELD number; the longer name is recorded as well.
        if (!names_.insert(Lower(name)).second) name += "_" + survey.keld;
        names_.insert(Lower(name));
        // Each survey gets a fresh output from make_, named folder/name plus the format's
        // extension; records added before end_survey go to that survey's file.
        current_ = make_((std::filesystem::path(folder_) / (name + ExtensionOf(format_))).string());
        current_->begin_survey(survey);
    }
    void add(const RecordView& record) override { current_->add(record); }
    void end_survey() override {
        current_->end_survey();
        bytes_ += current_->close();
        current_.reset();
    }
    // Every survey's output was already closed at its end_survey, so this only reports the summed
    // bytes.
    std::uint64_t close() override { return bytes_; }

private:
    std::string folder_;
    OutputFormat format_;
    OutputMaker make_;
    std::unique_ptr<RecordOutput> current_;
    std::set<std::string> names_;
    std::uint64_t bytes_ = 0;
};

}  // namespace

std::optional<OutputFormat> OutputFormatNamed(const std::string& name) {
    if (name == "mgd77t") return OutputFormat::Mgd77t;
    if (name == "csv") return OutputFormat::Csv;
    if (name == "gpkg") return OutputFormat::GeoPackage;
    if (name == "geojson") return OutputFormat::GeoJson;
    return std::nullopt;
}

OutputFormat OwnFormat(const StoreReader& store) {
    return store.has_source_lines() ? OutputFormat::Mgd77t : OutputFormat::Csv;
}

std::optional<OutputFormat> OutputFormatOf(const std::string& path) {
    // The extension is lowercased first, so STUDY.CSV counts as CSV.
    const std::string extension = Lower(std::filesystem::path(path).extension().string());
    if (extension == ".m77t") return OutputFormat::Mgd77t;
    if (extension == ".csv") return OutputFormat::Csv;
    if (extension == ".gpkg") return OutputFormat::GeoPackage;
    if (extension == ".geojson" || extension == ".json") return OutputFormat::GeoJson;
    return std::nullopt;
}

std::string ExtensionOf(OutputFormat format) {
    switch (format) {
        case OutputFormat::Mgd77t: return ".m77t";
        case OutputFormat::Csv: return ".csv";
        case OutputFormat::GeoPackage: return ".gpkg";
        // GeoJson breaks out of the switch so that every path, even a value outside the enum,
        // returns an extension.
        case OutputFormat::GeoJson: break;
    }
    return ".geojson";
}

std::vector<SelectedRange> MatchSurveys(const ResultsFileContent& results, const std::string& results_path,
                                        const StoreReader& store) {
    // Data base codes are compared trimmed because fixed-width fields carry padding.
    const std::string searched = Trimmed(results.header.data_base);
    if (searched != Trimmed(store.info().data_base))
        throw InputError(results_path + " is a search of data base " + searched + ", but " + store.path() +
                         " holds the records of data base " + Trimmed(store.info().data_base));
    std::vector<SelectedRange> ranges;
    // line follows the results file's own line numbers, so each error names the line of its
    // survey.
    std::size_t line = FirstSurveyLine(results.polygons);
    for (const SurveyRecordFields& fields : results.surveys) {
        const std::string keld = Trimmed(fields.keld), id = Trimmed(fields.survey_id);
        const std::string where = results_path + " line " + std::to_string(line++) + ": survey " + keld + " (" + id + ")";
        const StoreSurvey* found = nullptr;
        // A linear search over every store survey; if a KELD number appears twice, the last one is
        // taken.
        for (const StoreSurvey& survey : store.surveys())
            if (survey.keld == keld) found = &survey;
        if (!found) throw InputError(where + " is not in " + store.path());
        // A matching KELD number is not enough: a different identifier or record count means the
        // store comes from another import.
        if (found->survey_id != id || found->record_count != fields.digital_records)
            throw InputError(where + " with " + std::to_string(fields.digital_records) + " records is " +
                             found->survey_id + " with " + std::to_string(found->record_count) + " records in " +
                             store.path() + ": the store belongs to another import");
        ranges.push_back({found, fields});
    }
    return ranges;
}

std::unique_ptr<RecordOutput> TextOutput(OutputFormat format, const std::string& path, const StoreReader& store) {
    return std::make_unique<TextFile>(format, path, store);
}

std::unique_ptr<RecordOutput> FolderOutput(const std::string& folder, OutputFormat format, OutputMaker make) {
    return std::make_unique<Folder>(folder, format, std::move(make));
}

std::uint64_t RecordsIn(const std::vector<SelectedRange>& ranges) {
    std::uint64_t total = 0;
    // A range whose last record lies before its first adds nothing instead of wrapping; records 10
    // to 19 add 10.
    for (const SelectedRange& range : ranges)
        if (range.line.last_record >= range.line.first_record)
            total += static_cast<std::uint64_t>(range.line.last_record - range.line.first_record) + 1;
    return total;
}

ExtractSummary Extract(StoreReader& store, const std::vector<SelectedRange>& ranges, const PolygonScreen* inside,
                       RecordOutput& output, const ExtractProgress& progress) {
    // Often enough for a progress bar, seldom enough to cost nothing beside the reading.
    constexpr std::uint64_t kProgressEvery = 8192;
    // The total is counted only when there is a progress callback to tell.
    const std::uint64_t total = progress ? RecordsIn(ranges) : 0;
    std::uint64_t read = 0;
    const auto tell = [&] {
        if (progress && !progress(read, total)) throw ExtractionStopped();
    };
    // Progress is told once at 0 before reading, at every 8192nd record read, and once at the
    // total at the end.
    tell();
    ExtractSummary summary;
    for (const SelectedRange& range : ranges) {
        output.begin_survey(*range.survey);
        store.read(range.survey->number, range.line.first_record, range.line.last_record, [&](const RecordView& record) {
            // read counts every record the store yields, including those the polygon test then
            // drops, so it climbs toward RecordsIn's total.
            if (++read % kProgressEvery == 0) tell();
            // With a screen, a record without an inventory position is dropped; one with a
            // position is tested on the inventory's stored coordinates, as the search tested them.
            if (inside && !(record.has_inventory_position &&
                            inside->holds_stored(record.inventory_lat, record.inventory_lon)))
                return;
            output.add(record);
            ++summary.records;
        });
        // end_survey and the count follow even when every record was dropped, so such a survey
        // still counts and still gets its begin and end.
        output.end_survey();
        ++summary.surveys;
    }
    summary.bytes = output.close();
    // read is set to the total so the last report reads as complete even when fewer records were
    // read than the ranges give.
    read = total;
    tell();
    return summary;
}

ResultsFileContent ReadSearchResults(const std::string& path) {
    TextInput file;
    if (!file.open(path)) throw InputError("cannot open the results file " + path);
    // The header names the family; a "trk" file keeps its 20 flags, which only that reading takes.
    const Family family = FamilyOf(ReadResultsFile(file, Family::Aro).header.data_base);
    file.rewind();
    return ReadResultsFile(file, family);
}

std::optional<double> SearchEstimate(const std::string& finish_path) {
    std::ifstream file(finish_path);
    std::string line;
    // The first line must start with END and mention Megabytes, and the number is the first one
    // after those three letters: 'END 12.5 Megabytes' gives 12.5.
    if (!file || !std::getline(file, line) || line.rfind("END", 0) != 0) return std::nullopt;
    double megabytes = 0;
    if (line.find("Megabytes") == std::string::npos || std::sscanf(line.c_str() + 3, "%lf", &megabytes) != 1)
        return std::nullopt;
    return megabytes;
}

std::string SummaryText(const std::string& output, const ExtractSummary& summary, std::optional<double> estimate) {
    std::ostringstream text;
    text << output << ": " << summary.surveys << (summary.surveys == 1 ? " survey, " : " surveys, ") << summary.records
         << " records, " << summary.bytes << " bytes\n";
    // A missing or non-positive estimate prints no ratio, which also keeps the division away from
    // zero; 3000000 bytes against 1.5 gives 3 / 1.5 = 2.00.
    if (estimate && *estimate > 0) {
        char ratio[64];
        std::snprintf(ratio, sizeof ratio, "%.2f", static_cast<double>(summary.bytes) / 1e6 / *estimate);
        text << "the search estimated " << *estimate << " Megabytes; written " << ratio << " times that\n";
    }
    return text.str();
}

std::string ValueText(const FieldValue& value) {
    switch (value.kind) {
        case FieldValue::Kind::Null: return {};
        case FieldValue::Kind::Integer: return std::to_string(value.integer);
        case FieldValue::Kind::Real: {
            char text[32];
            // Without a format, to_chars writes the shortest text that reads back as the same
            // double; if it fails, the field is left empty.
            const auto [end, status] = std::to_chars(text, text + sizeof text, value.real);
            return status == std::errc{} ? std::string(text, end) : std::string{};
        }
        case FieldValue::Kind::Text: break;
    }
    // Text values leave the switch and are returned here.
    return std::string(value.text);
}

}  // namespace record_store
