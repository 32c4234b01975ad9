/*
 * Extracts the records of a search's surveys from the record store next to its data base
 * inventory. ExtractSearchData reads the search's results file, matches its surveys to ranges in
 * the store, optionally screens records by the criteria polygons and writes them either to one
 * file or to one file per survey, returning a summary. The naming functions give the fixed file
 * names under which the page offers single-file extractions.
 */
#include "talven/data_extraction.h"

#include <filesystem>
#include <stdexcept>

#include "magscan/format/fixed_format.h"
#include "magscan/geometry/polygon_screen.h"
#include "tools/results/search_polygons.h"
#include "tools/vector/record_layer.h"

namespace talven {

using record_store::OutputFormat;

std::string StorePathOf(const std::string& inventory_path) {
    // Only the extension changes: a path ending CODE.inv becomes CODE.gpkg in the same folder.
    return std::filesystem::path(inventory_path).replace_extension(".gpkg").string();
}

void RequireStore(const std::string& store_path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(store_path, error))
        throw std::runtime_error("no record store " + store_path +
                                 " beside the inventory: import the data base with import_tracks (without --no-store)");
}

std::string ExtractSearchData(const suite::WorkFolder& work, const DataExtraction& extraction,
                              const std::string& output, bool folder, const std::string& shown,
                              const record_store::ExtractProgress& progress) {
    // Checked first, so a missing store fails before the results file is read.
    RequireStore(extraction.store);
    const std::string results_path = work.results(extraction.key);
    const ResultsFileContent results = record_store::ReadSearchResults(results_path);
    record_store::StoreReader store(extraction.store);
    const auto ranges = record_store::MatchSurveys(results, results_path, store);
    // Without a chosen format, the store's own format is used.
    const OutputFormat format = extraction.format.value_or(record_store::OwnFormat(store));
    std::optional<PolygonScreen> inside;
    // The polygon screen is built only when asked for; without it, every record of the matched
    // surveys is extracted.
    if (extraction.inside) {
        // The polygons as the search read them from its criteria file, not as the results file
        // rounds them.
        if (results.polygons.empty())
            throw std::runtime_error("the search " + extraction.key + " has no polygons to be inside");
        inside.emplace(results_tools::CriteriaPolygons(work.criteria(extraction.key), results.header));
    }
    const auto make = [&](const std::string& path) {
        return vector_tools::RecordOutputFor(format, path, extraction.key, store);
    };
    // One output per survey inside the folder when folder is set, made through the same factory;
    // otherwise a single file.
    const auto out = folder ? record_store::FolderOutput(output, format, make) : make(output);
    const auto summary = record_store::Extract(store, ranges, inside ? &*inside : nullptr, *out, progress);
    // The summary names the output as shown and takes an estimate from the search's finish file.
    return record_store::SummaryText(shown, summary, record_store::SearchEstimate(work.finish_file(extraction.key)));
}

std::string ExtractionName(const std::string& key, OutputFormat format, bool inside) {
    // The key, then "-inside" or "-records", then the format's extension.
    return key + (inside ? "-inside" : "-records") + record_store::ExtensionOf(format);
}

std::vector<std::string> ExtractionNames(const std::string& key) {
    std::vector<std::string> names;
    // Eight names: the four formats without the polygon screen first, then the same four with it.
    for (const bool inside : {false, true})
        for (const auto format : {OutputFormat::Mgd77t, OutputFormat::Csv, OutputFormat::GeoPackage, OutputFormat::GeoJson})
            names.push_back(ExtractionName(key, format, inside));
    return names;
}

}  // namespace talven
