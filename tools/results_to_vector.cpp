// results_to_vector: the surveys a search selected as a GIS layer of their tracks.
#include <iostream>
#include <string>
#include <vector>

#include "tools/lib/survey_input.h"
#include "tools/lib/tool_main.h"
#include "tools/results/selected_tracks.h"
#include "tools/vector/survey_layer.h"

namespace {

// The usage text sets the rules Parse enforces: exactly three file arguments, with the output's
// extension choosing the format.
constexpr const char* kUsage =
    "Usage: results_to_vector RESULTS.mgn INVENTORY.inv OUTPUT.gpkg|OUTPUT.geojson\n"
    "  writes one feature per survey of the results file RESULTS.mgn: the part of its track the\n"
    "  search selected (from the first to the last record of its results line), read from the\n"
    "  inventory the search walked, as a line in WGS84 (EPSG:4326) longitude/latitude. A track\n"
    "  across the 180-degree meridian is split there into a multi-line, as GeoJSON asks. The\n"
    "  attributes are the fields of the results line (keld, survey_id, location, digital_records,\n"
    "  first_record, last_record, volume, flags for ship tracks, data_file, rule_navigation and one\n"
    "  rule_ per component), the search (search_key, data_base, data_kind) and the inventory block\n"
    "  (date_added, availability, first_year, last_year, track_miles; records_ and miles_ per\n"
    "  component for ship tracks). The format follows OUTPUT's extension: .gpkg (GeoPackage) or\n"
    "  .geojson or .json (GeoJSON); an existing OUTPUT is replaced.\n"
    "example:\n"
    "  results_to_vector work/STUDY.mgn inv/trk001.inv STUDY.gpkg\n"
    "exit status: 0 written, 1 an input that cannot be read or an output that cannot be written,\n"
    "  2 wrong arguments.\n";

using builder::UsageError;

struct Arguments {
    std::string results, inventory, output;
    vector_tools::VectorFormat format = vector_tools::VectorFormat::GeoJson;
};

// An argument made of a dash and more is refused before the count is checked, so a mistyped option
// is reported as unknown rather than as a wrong number of files; a lone '-' passes as a file name.
Arguments Parse(const std::vector<std::string>& args) {
    for (const std::string& arg : args)
        if (arg.size() > 1 && arg[0] == '-') throw builder::UnknownOption(arg);
    if (args.size() != 3) throw UsageError("expected RESULTS.mgn INVENTORY.inv OUTPUT");
    // The format comes only from the third argument's extension, so a bad output name is a usage
    // error before any file is opened.
    const auto format = vector_tools::VectorFormatOf(args[2]);
    if (!format) throw UsageError(args[2] + ": the output must end in .gpkg, .geojson or .json");
    return {args[0], args[1], args[2], *format};
}

}  // namespace

int main(int argc, char** argv) {
    return builder::RunTool("results_to_vector", kUsage, argc, argv, [](const std::vector<std::string>& args) {
        const Arguments parsed = Parse(args);
        TextInput results;
        // The results file is opened here and only the inventory path is passed on, so a missing
        // results file fails before the inventory is read.
        if (!results.open(parsed.results)) throw builder::InputError("cannot open the results file " + parsed.results);
        const auto selected = results_tools::ReadSelectedSurveys(results, parsed.inventory);
        vector_tools::WriteSurveyLayer(parsed.output, parsed.format, selected, builder::Notes());
        const std::size_t count = selected.surveys.size();
        // Only a count of exactly one reads 'survey'; an empty selection prints '0 surveys' after
        // writing its layer.
        std::cout << parsed.output << ": " << count << (count == 1 ? " survey\n" : " surveys\n");
    });
}
