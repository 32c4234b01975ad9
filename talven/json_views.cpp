/*
 * Converts between JSON bodies and the suite's search types. RequestFromJson reads a search
 * request field by field, collecting a FieldError for each bad or unknown field instead of
 * stopping at the first, and RequestToJson writes a request back in a form it accepts. The other
 * functions turn errors, list summaries and data base entries into JSON for the page, with mileage
 * columns named by family.
 */
#include "talven/json_views.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "talven/data_extraction.h"
#include "tools/results/selected_tracks.h"

namespace talven {
namespace {

using suite::FieldError;

// Absent or null leaves the value untouched and adds no error; a non-string adds an error. Returns
// whether a value was read.
bool ReadString(const Json& body, const char* field, std::string& value, std::vector<FieldError>& errors) {
    if (!body.contains(field) || body[field].is_null()) return false;
    if (!body[field].is_string()) {
        errors.push_back({field, "must be a string"});
        return false;
    }
    value = body[field].get<std::string>();
    return true;
}

// A number, or a string of digits (dates are often typed as text).
std::optional<std::int32_t> Whole(const Json& value) {
    // Integers are accepted only within the 32-bit range; floating-point numbers are rejected.
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= INT32_MIN && number <= INT32_MAX) return static_cast<std::int32_t>(number);
    }
    if (value.is_string()) {
        const auto text = value.get<std::string>();
        // At most nine digits, so stoi cannot overflow (999999999 fits); signs, spaces and empty
        // strings are rejected.
        if (!text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos)
            return std::stoi(text);
    }
    return std::nullopt;
}

std::optional<criteria_tool::CriteriaRange> ReadRange(const Json& body, const char* field,
                                                      std::vector<FieldError>& errors) {
    if (!body.contains(field) || body[field].is_null()) return std::nullopt;
    const Json& range = body[field];
    // Exactly two whole numbers, each given as a number or a digit string: [1990, "2000"] is
    // accepted, [1990] is not. The order of from and to is not checked here.
    if (range.is_array() && range.size() == 2) {
        const auto from = Whole(range[0]), to = Whole(range[1]);
        if (from && to) return criteria_tool::CriteriaRange{*from, *to};
    }
    errors.push_back({field, "must be a list of two whole numbers [from, to]"});
    return std::nullopt;
}

std::optional<criteria_tool::CriteriaList> ReadList(const Json& body, const char* field,
                                                    std::vector<FieldError>& errors) {
    if (!body.contains(field) || body[field].is_null()) return std::nullopt;
    const Json& list = body[field];
    criteria_tool::CriteriaList read;
    const Json* entries = &list;
    // The object form carries exclude, which defaults to false, and requires entries; a plain
    // array means an include list.
    if (list.is_object()) {
        if (list.contains("exclude") && !list["exclude"].is_boolean()) {
            errors.push_back({field, "\"exclude\" must be true or false"});
            return std::nullopt;
        }
        read.exclude = list.value("exclude", false);
        if (!list.contains("entries")) {
            errors.push_back({field, "needs \"entries\""});
            return std::nullopt;
        }
        entries = &list["entries"];
    }
    if (!entries->is_array()) {
        errors.push_back({field, "must be a list of strings, or {\"exclude\": bool, \"entries\": [...]}"});
        return std::nullopt;
    }
    for (const Json& entry : *entries) {
        // One non-string entry drops the whole field, not just that entry.
        if (!entry.is_string()) {
            errors.push_back({field, "must hold strings only"});
            return std::nullopt;
        }
        read.entries.push_back(entry.get<std::string>());
    }
    return read;
}

// Each bad ring is reported by index and skipped while the good ones are kept: for [[[1,2]], 5],
// the first ring is kept and "polygons[1]" is reported. An empty ring passes.
std::vector<criteria_tool::Ring> ReadPolygons(const Json& body, std::vector<FieldError>& errors) {
    std::vector<criteria_tool::Ring> rings;
    if (!body.contains("polygons") || body["polygons"].is_null()) return rings;
    const Json& polygons = body["polygons"];
    if (!polygons.is_array()) {
        errors.push_back({"polygons", "must be a list of rings, each a list of [lon, lat] pairs"});
        return rings;
    }
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const std::string field = "polygons[" + std::to_string(i) + "]";
        const Json& ring = polygons[i];
        criteria_tool::Ring read;
        bool good = ring.is_array();
        for (std::size_t j = 0; good && j < ring.size(); ++j) {
            const Json& pair = ring[j];
            // A pair must have exactly two numbers, read as [lon, lat].
            good = pair.is_array() && pair.size() == 2 && pair[0].is_number() && pair[1].is_number();
            if (good) read.push_back({pair[0].get<double>(), pair[1].get<double>()});
        }
        if (!good) {
            errors.push_back({field, "must be a list of [lon, lat] pairs of numbers"});
            continue;
        }
        rings.push_back(std::move(read));
    }
    return rings;
}

Json MilesJson(const suite::Miles& miles, Family family) {
    Json object = Json::object();
    const auto names = MileageNames(family);
    // Column j is named by the j-th entry of MileageNames.
    for (std::size_t j = 0; j < miles.size(); ++j) object[names[j]] = miles[j];
    return object;
}

}  // namespace

std::vector<std::string> MileageNames(Family family) {
    // Navigation miles come first, then the family's components in their given order.
    std::vector<std::string> names = {"navigation"};
    for (const auto name : results_tools::ComponentNames(family)) names.emplace_back(name);
    return names;
}

suite::SearchRequest RequestFromJson(const Json& body, std::vector<FieldError>& errors) {
    suite::SearchRequest request;
    // A body that is not an object yields one error and an empty request.
    if (!body.is_object()) {
        errors.push_back({"request", "must be a JSON object"});
        return request;
    }
    static const std::set<std::string> known = {"database", "title",     "polygons", "years",    "added", "kind",
                                                "parameters", "surveys", "platforms", "projects", "subset"};
    for (const auto& [name, value] : body.items())
        if (!known.count(name)) errors.push_back({name, "is not a field of a search request"});
    ReadString(body, "database", request.database, errors);
    ReadString(body, "title", request.title, errors);
    request.polygons = ReadPolygons(body, errors);
    request.years = ReadRange(body, "years", errors);
    request.added = ReadRange(body, "added", errors);
    ReadString(body, "kind", request.data_kind, errors);
    if (body.contains("parameters") && !body["parameters"].is_null()) {
        const Json& parameters = body["parameters"];
        suite::ParameterChoice choice;
        const Json* names = &parameters;
        // The object form takes "all", defaulting to false, and requires "names"; without names,
        // the field is an error.
        if (parameters.is_object()) {
            choice.all = parameters.value("all", false);
            names = parameters.contains("names") ? &parameters["names"] : nullptr;
        }
        // A single non-string name rejects the whole field and leaves request.parameters unset.
        if (!names || !names->is_array() ||
            std::any_of(names->begin(), names->end(), [](const Json& name) { return !name.is_string(); })) {
            errors.push_back({"parameters", "must be a list of parameter names, or {\"all\": bool, \"names\": [...]}"});
        } else {
            for (const Json& name : *names) choice.names.push_back(name.get<std::string>());
            request.parameters = choice;
        }
    }
    request.survey_ids = ReadList(body, "surveys", errors);
    request.platform_words = ReadList(body, "platforms", errors);
    request.project_words = ReadList(body, "projects", errors);
    ReadString(body, "subset", request.subset, errors);
    return request;
}

Json RequestToJson(const suite::SearchRequest& request) {
    // Database, title and polygons are written even when empty; other fields only when set.
    Json body = {{"database", request.database}, {"title", request.title}};
    Json polygons = Json::array();
    for (const auto& ring : request.polygons) {
        Json pairs = Json::array();
        for (const auto& vertex : ring) pairs.push_back({vertex.lon, vertex.lat});
        polygons.push_back(pairs);
    }
    body["polygons"] = polygons;
    if (request.years) body["years"] = {request.years->from, request.years->to};
    if (request.added) body["added"] = {request.added->from, request.added->to};
    if (!request.data_kind.empty()) body["kind"] = request.data_kind;
    if (request.parameters) body["parameters"] = {{"all", request.parameters->all}, {"names", request.parameters->names}};
    const auto list = [&](const char* field, const std::optional<criteria_tool::CriteriaList>& value) {
        // Lists are written in their object form, so exclude survives a round trip through
        // RequestFromJson.
        if (value) body[field] = {{"exclude", value->exclude}, {"entries", value->entries}};
    };
    list("surveys", request.survey_ids);
    list("platforms", request.platform_words);
    list("projects", request.project_words);
    if (!request.subset.empty()) body["subset"] = request.subset;
    return body;
}

Json ErrorsJson(const std::vector<FieldError>& errors) {
    Json list = Json::array();
    // "errors" is present even when empty; "error" repeats only the first one as "field: message".
    for (const auto& error : errors) list.push_back({{"field", error.field}, {"message", error.message}});
    Json body = {{"errors", list}};
    if (!errors.empty()) body["error"] = errors.front().field + ": " + errors.front().message;
    return body;
}

Json SummaryJson(const suite::ListSummary& summary, Family family) {
    Json surveys = Json::array();
    for (const auto& survey : summary.surveys)
        surveys.push_back({{"project", survey.project},
                           {"keld", survey.keld},
                           {"survey", survey.survey_id},
                           {"miles", MilesJson(survey.miles, family)},
                           {"digital_records", survey.digital_records}});
    Json projects = Json::array();
    for (const auto& project : summary.projects)
        projects.push_back({{"project", project.project},
                            {"surveys", project.surveys},
                            {"miles", MilesJson(project.miles, family)},
                            {"digital_records", project.digital_records}});
    Json body = {{"surveys", surveys}, {"projects", projects}, {"last_line", summary.last_line},
                 {"columns", MileageNames(family)}};
    // Totals are null when the summary has no grand total.
    if (summary.grand)
        body["totals"] = {{"surveys", summary.grand->surveys},
                          {"miles", MilesJson(summary.grand->miles, family)},
                          {"digital_records", summary.grand->digital_records}};
    else
        body["totals"] = nullptr;
    return body;
}

Json DataBaseJson(const suite::DataBaseEntry& entry) {
    Json body = {{"code", entry.code},
                 {"family", suite::FamilyName(entry.family)},
                 {"surveys", entry.surveys},
                 {"years", {entry.first_year, entry.last_year}},
                 {"area_files", entry.area_files},
                 {"projects", entry.projects},
                 {"parameters", suite::ParameterNames(entry.family)}};
    body["extent"] = entry.extent ? Json{{"south", entry.extent->south},
                                         {"north", entry.extent->north},
                                         {"west", entry.extent->west},
                                         {"east", entry.extent->east}}
                                  : Json(nullptr);
    // Whether the page can offer the records themselves, extracted from it.
    std::error_code error;
    // The inventory name pads codes shorter than six characters with spaces: code "AB" gives "AB"
    // plus four spaces and ".inv", whose store is the same name with ".gpkg". Errors count as no
    // store.
    body["record_store"] = std::filesystem::is_regular_file(
        StorePathOf(entry.folder + entry.code + std::string(6 - std::min<std::size_t>(6, entry.code.size()), ' ') + ".inv"),
        error);
    // The problem text is added only when the entry has one.
    if (!entry.problem.empty()) body["problem"] = entry.problem;
    return body;
}

}  // namespace talven
