// extract_data: the records of a search's surveys, taken from the record store import_tracks
// wrote beside the inventory.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "magscan/format/fixed_format.h"
#include "magscan/geometry/polygon_screen.h"
#include "magscan/inventory/results_file.h"
#include "tools/lib/survey_input.h"
#include "tools/lib/tool_main.h"
#include "tools/results/search_polygons.h"
#include "tools/store/extraction.h"
#include "tools/vector/record_layer.h"

namespace {

constexpr const char* kUsage =
    "Usage: extract_data [--format mgd77t|csv|gpkg|geojson] [--inside [--criteria FILE.cri]]\n"
    "                    RESULTS.mgn STORE.gpkg OUTPUT\n"
    "  writes the records of every survey of the results file RESULTS.mgn, from the first to the\n"
    "  last record of its results line, taken from STORE.gpkg, the record store import_tracks\n"
    "  wrote beside the inventory the search walked.\n"
    "  --format F       mgd77t: the source lines byte for byte, after the header line; csv: the\n"
    "                   source columns under their names; gpkg, geojson: a point layer with every\n"
    "                   field. Default: from OUTPUT's extension (.m77t, .csv, .gpkg, .geojson), or\n"
    "                   the store's own format when OUTPUT is a folder\n"
    "  --inside         only the records whose points lie inside the search's polygons, by the\n"
    "                   search's own point test\n"
    "  --criteria FILE  the search's criteria file, whose polygons --inside takes (default: KEY.cri\n"
    "                   beside RESULTS.mgn, else the polygons of the results file, to 3 decimals)\n"
    "  OUTPUT ending in / or naming a folder: one file per survey, named after it.\n"
    "  A summary gives the surveys, records and bytes written, beside the search's own estimate\n"
    "  from its finish file (KEY/SEARCH.FIN beside RESULTS.mgn).\n"
    "example:\n"
    "  extract_data work/STUDY.mgn inv/trk001.gpkg STUDY.m77t\n"
    "exit status: 0 written, 1 wrong arguments, 2 an input that cannot be read, does not match, or\n"
    "  an output that cannot be written.\n";

using builder::InputError;
using builder::UsageError;
using record_store::OutputFormat;

// An empty criteria means --criteria was not given; an empty format means it is chosen later from
// OUTPUT or from the store.
struct Arguments {
    std::string results, store, output, criteria;
    std::optional<OutputFormat> format;
    bool inside = false;
};

// Plain arguments are collected in order and taken as RESULTS, STORE and OUTPUT.
Arguments Parse(const std::vector<std::string>& args) {
    Arguments parsed;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--inside") {
            parsed.inside = true;
        } else if (arg == "--format" || arg == "--criteria") {
            // i + 1 == args.size() means the option is last, with no value after it.
            if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--criteria") {
                parsed.criteria = value;
            } else {
                parsed.format = record_store::OutputFormatNamed(value);
                // OutputFormatNamed gives an empty optional for a name it does not know, which is
                // refused here.
                if (!parsed.format) throw UsageError("--format takes mgd77t, csv, gpkg or geojson, not '" + value + "'");
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // This tool refuses an unknown option with a plain UsageError.
            throw UsageError("unknown option " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 3) throw UsageError("expected RESULTS.mgn STORE.gpkg OUTPUT");
    // Refused because only --inside reads polygons, so a criteria file given alone would be
    // ignored.
    if (!parsed.criteria.empty() && !parsed.inside) throw UsageError("--criteria goes with --inside");
    parsed.results = files[0];
    parsed.store = files[1];
    parsed.output = files[2];
    return parsed;
}

// For example "work/STUDY.mgn" and "STUDY.cri" give "work/STUDY.cri"; a results file named without
// a folder gives "STUDY.cri", relative to the working folder.
std::filesystem::path SearchFile(const std::string& results, const std::string& name) {
    return std::filesystem::path(results).parent_path() / name;
}

// The polygons --inside tests against: those the search read from its criteria file, or, without
// one, those the results file records.
std::vector<AreaPolygon> InsidePolygons(const Arguments& parsed, const ResultsFileContent& results) {
    // The trimmed key names both KEY.cri and the KEY folder that holds the finish file.
    const std::string key(fixed::trimmed(results.header.search_key));
    // A search without polygons fails here, before any criteria file is looked for, even one named
    // with --criteria.
    if (results.polygons.empty()) throw InputError(parsed.results + ": the search " + key + " has no polygons to be inside");
    std::string criteria = parsed.criteria;
    if (criteria.empty()) {
        const auto beside = SearchFile(parsed.results, key + ".cri");
        // The error_code overload makes a path that cannot be examined count as absent instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(beside, error)) criteria = beside.string();
    }
    // The fallback is noted on standard error because the results file holds its polygons only to
    // 3 decimals.
    if (criteria.empty()) {
        std::cerr << "extract_data: no criteria file " << key << ".cri beside " << parsed.results
                  << ": the polygons of the results file are used, to 3 decimals\n";
        return results.polygons;
    }
    auto polygons = results_tools::CriteriaPolygons(criteria, results.header);
    // Comparing the polygon counts is the only check that the criteria file belongs to this
    // search.
    if (polygons.size() != results.polygons.size())
        throw InputError(criteria + " holds " + std::to_string(polygons.size()) + " polygons, " + parsed.results +
                         " " + std::to_string(results.polygons.size()) + ": not the criteria of that search");
    return polygons;
}

bool IsFolder(const std::string& output) {
    std::error_code error;
    // A trailing '/' counts as a folder even when it does not exist yet; is_directory with an
    // error code gives false when the path cannot be examined.
    return output.ends_with('/') || std::filesystem::is_directory(output, error);
}

}  // namespace

int main(int argc, char** argv) {
    return builder::RunTool("extract_data", kUsage, argc, argv, [](const std::vector<std::string>& args) {
        const Arguments parsed = Parse(args);
        // The results are read and the store opened before any output is chosen, so a bad input
        // stops the run before anything is written.
        const ResultsFileContent results = record_store::ReadSearchResults(parsed.results);
        record_store::StoreReader store(parsed.store);
        const auto ranges = record_store::MatchSurveys(results, parsed.results, store);
        const bool folder = IsFolder(parsed.output);
        // Order of choice: --format, then the store's own format for a folder, then OUTPUT's
        // extension; "out.csv" gives csv, and "out/" gives the store's format.
        std::optional<OutputFormat> format = parsed.format;
        if (!format && folder) format = record_store::OwnFormat(store);
        if (!format) format = record_store::OutputFormatOf(parsed.output);
        if (!format) throw UsageError(parsed.output + ": give --format, or end OUTPUT in .m77t, .csv, .gpkg or .geojson");
        std::optional<PolygonScreen> inside;
        // The polygons are found once, before extraction, and the screen is built in place from
        // them.
        if (parsed.inside) inside.emplace(InsidePolygons(parsed, results));

        const std::string key(fixed::trimmed(results.header.search_key));
        // format is captured by value, so each output made later uses the chosen format; the layer
        // is named after the key, or "records" when the key is empty.
        const auto make = [&, format = *format](const std::string& path) {
            return vector_tools::RecordOutputFor(format, path, key.empty() ? "records" : key, store);
        };
        // For a folder, make is handed to FolderOutput, which by the usage writes one file per
        // survey; otherwise a single output is made for OUTPUT.
        const auto output = folder ? record_store::FolderOutput(parsed.output, *format, make) : make(parsed.output);
        // A null screen extracts every record in the matched ranges.
        const auto summary = record_store::Extract(store, ranges, inside ? &*inside : nullptr, *output);

        // For example "work/STUDY.mgn" with key STUDY gives "work/STUDY/SEARCH.FIN", whose
        // estimate is shown beside the summary.
        const auto finish = SearchFile(parsed.results, key) / "SEARCH.FIN";
        std::cout << record_store::SummaryText(parsed.output, summary, record_store::SearchEstimate(finish.string()));
    });
}
