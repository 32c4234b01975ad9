/*
 * Reads the criteria polygons of a search by parsing the criteria file in a run context filled
 * from the results header, turning a parse error into an InputError.
 */
#include "tools/results/search_polygons.h"

#include <string_view>

#include "magscan/criteria/criteria_file.h"
#include "magscan/format/fixed_format.h"
#include "tools/lib/survey_input.h"

namespace results_tools {
namespace {

std::string Padded(std::string_view text, std::size_t width) {
    // Truncates to `width` and pads with spaces, so "ABC" at width 6 becomes "ABC   ", as the run
    // context's fixed-width fields need.
    std::string padded(text.substr(0, width));
    padded.resize(width, ' ');
    return padded;
}

}  // namespace

std::vector<AreaPolygon> CriteriaPolygons(const std::string& path, const ResultsHeader& header) {
    TextInput file;
    if (!file.open(path)) throw builder::InputError("cannot open the criteria file " + path);
    RunContext run;
    run.DataBase = Padded(header.data_base, 6);
    run.SearchKey = Padded(header.search_key, 8);
    run.SearchKeyLength = static_cast<int>(fixed::trimmed(run.SearchKey).size());
    const CriteriaFile criteria = ParseCriteria(file, run);
    if (criteria.error) {
        std::string message = criteria.error->message;
        // A caption is added only when it starts with "arg=". The path and the line where reading
        // stopped are prefixed unless the message already names the file.
        if (!criteria.error->caption.empty() && criteria.error->caption.rfind("arg=", 0) == 0)
            message += " (" + criteria.error->caption + ")";
        if (message.find(path) == std::string::npos)
            message = path + " line " + std::to_string(file.line_number()) + ": " + message;
        throw builder::InputError(message);
    }
    return criteria.criteria.Polygons;
}

}  // namespace results_tools
