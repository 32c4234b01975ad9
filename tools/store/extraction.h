#pragma once
// A search's surveys taken out of a record store: each survey line of a results file is matched
// with the store's survey of its KELD number, and the records of the line's record range (or,
// inside only, those whose points lie in the search's polygons) are handed to an output.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "magscan/geometry/polygon_screen.h"
#include "magscan/inventory/results_file.h"
#include "tools/store/store_reader.h"

namespace record_store {

enum class OutputFormat { Mgd77t, Csv, GeoPackage, GeoJson };

// The format of an output file by its extension (.m77t, .csv, .gpkg, .geojson or .json).
std::optional<OutputFormat> OutputFormatOf(const std::string& path);
std::optional<OutputFormat> OutputFormatNamed(const std::string& name);  // mgd77t, csv, gpkg, geojson
// The format of a store's records when none is asked for: their source lines where the store keeps
// them (MGD77T), else CSV.
OutputFormat OwnFormat(const StoreReader& store);
// The extension of a survey's file in a folder.
std::string ExtensionOf(OutputFormat format);

struct SelectedRange {
    const StoreSurvey* survey = nullptr;
    SurveyRecordFields line;  // the results file's survey line
};

// The store's survey for each survey line. Throws builder::InputError naming both files when the
// results come from a search of another data base, or name a survey the store does not hold (or
// holds with another identifier or number of records: a store of another import).
std::vector<SelectedRange> MatchSurveys(const ResultsFileContent& results, const std::string& results_path,
                                        const StoreReader& store);

// Where the records go: one file, or one file per survey.
class RecordOutput {
public:
    virtual ~RecordOutput() = default;
    virtual void begin_survey(const StoreSurvey& survey) = 0;
    virtual void add(const RecordView& record) = 0;
    virtual void end_survey() = 0;
    // Closes the output; the bytes written.
    virtual std::uint64_t close() = 0;
};

// MGD77T (each record's source line, after the header line of its file) or CSV (the source
// columns under their names) into the file `path`.
std::unique_ptr<RecordOutput> TextOutput(OutputFormat format, const std::string& path, const StoreReader& store);

// Opens the output of one survey, named after it, in a folder.
using OutputMaker = std::function<std::unique_ptr<RecordOutput>(const std::string& path)>;
std::unique_ptr<RecordOutput> FolderOutput(const std::string& folder, OutputFormat format, OutputMaker make);

struct ExtractSummary {
    std::size_t surveys = 0;
    std::uint64_t records = 0;
    std::uint64_t bytes = 0;
};

// Told now and then how many of the ranges' records have been read, of how many; returning false
// stops the extraction (Extract throws ExtractionStopped).
using ExtractProgress = std::function<bool(std::uint64_t read, std::uint64_t total)>;

struct ExtractionStopped : std::runtime_error {
    ExtractionStopped() : std::runtime_error("the extraction was stopped") {}
};

// The records of the ranges, from each first to each last.
std::uint64_t RecordsIn(const std::vector<SelectedRange>& ranges);

// Hands the selected records to `output`: each range from its first to its last record, or with
// `inside` only the records whose points it holds (as the search tested them: the positions as the
// inventory keeps them).
ExtractSummary Extract(StoreReader& store, const std::vector<SelectedRange>& ranges, const PolygonScreen* inside,
                       RecordOutput& output, const ExtractProgress& progress = {});

// The results file of a search, read in the family its header names.
ResultsFileContent ReadSearchResults(const std::string& path);

// The megabytes a search estimated, from its finish file; none when the file gives no estimate.
std::optional<double> SearchEstimate(const std::string& finish_path);

// What an extraction wrote, and against the search's estimate when there is one:
// "OUTPUT: 1 survey, 4561 records, 1001234 bytes\nthe search estimated 0.5 Megabytes; written 2.00 times that\n".
std::string SummaryText(const std::string& output, const ExtractSummary& summary, std::optional<double> estimate);

// A field's value as text: integers in full, reals in the fewest digits that read back the same
// value, nothing for no value.
std::string ValueText(const FieldValue& value);

}  // namespace record_store
