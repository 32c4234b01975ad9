/*
 * Checks a SearchRequest and turns it into the lines of a criteria file. Validate runs every field
 * check in field order and collects all FieldErrors rather than stopping at the first.
 * CriteriaLines calls Validate and throws RequestError with the whole set. It then copies the
 * fields into criteria_tool's head and choices. It converts the polygons through AsDrawn and
 * CriteriaFormOf, the same route Validate used to check them. DataKindNames and ParameterNames map
 * the request's names to the file's codes and PARA positions.
 */
#include "suite/search_request.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/lib/survey_input.h"

namespace suite {
namespace {

using criteria_tool::CriteriaList;
using criteria_tool::CriteriaRange;
using criteria_tool::Ring;

// The developer prefix of a title turns a search into a developer run that asks questions.
constexpr std::string_view kDeveloperPrefix = "MOTE Inquiry#";

// Joins errors as "field: message" separated by "; ", which becomes RequestError's what() text; no
// errors give an empty string.
std::string Joined(const std::vector<FieldError>& errors) {
    std::string text;
    for (const auto& error : errors) text += (text.empty() ? "" : "; ") + error.field + ": " + error.message;
    return text;
}

// Accepts codes 0x20 to 0x7e; an empty string passes.
bool Printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// The number splits into year, month and day by ten-thousands and hundreds. February has 29 days
// only in a Gregorian leap year: divisible by 4, but not by 100 unless by 400.
bool IsDate(std::int32_t date) {
    const int year = date / 10000, month = date / 100 % 100, day = date % 100;
    if (year < 1000 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

// The ring as a map draws it: each edge takes the shorter way round the globe, so that an edge
// from 170 to -170 crosses the 180-degree meridian (170 to 190) rather than running 340 degrees
// west. Vertices go on the 0.001-degree grid that the criteria report and the results file hold.
Ring AsDrawn(const Ring& ring) {
    // Each longitude is compared with the previous drawn one, which is already shifted and
    // rounded, so a ring can run past 180: 170, -170, -150 become 170, 190, 210. The first vertex
    // and non-finite longitudes are never shifted.
    Ring drawn;
    for (const auto& vertex : ring) {
        double lon = vertex.lon;
        if (!drawn.empty() && std::isfinite(lon)) {
            while (lon - drawn.back().lon > 180.0) lon -= 360.0;
            while (drawn.back().lon - lon > 180.0) lon += 360.0;
        }
        drawn.push_back({std::round(lon * 1000.0) / 1000.0, std::round(vertex.lat * 1000.0) / 1000.0});
    }
    return drawn;
}

// The polygons in criteria form, with an error for each one that cannot be.
std::vector<criteria_tool::CriteriaPolygon> PolygonsOf(const SearchRequest& request, std::vector<FieldError>* errors) {
    std::vector<criteria_tool::CriteriaPolygon> polygons;
    if (request.polygons.size() > criteria_tool::kMaxPolygons) {
        if (errors)
            errors->push_back({"polygons", "more than " + std::to_string(criteria_tool::kMaxPolygons) + " polygons"});
        return polygons;
    }
    for (std::size_t i = 0; i < request.polygons.size(); ++i) {
        const std::string field = "polygons[" + std::to_string(i) + "]";
        try {
            auto polygon = criteria_tool::CriteriaFormOf(AsDrawn(request.polygons[i]), i + 1);
            // The vertex limit depends on the converted polygon, so a wrapped ring has a limit of
            // its own.
            if (polygon.vertices.size() > criteria_tool::MaxVertices(polygon)) {
                if (errors)
                    errors->push_back({field, "more than " + std::to_string(criteria_tool::MaxVertices(polygon)) +
                                                  " vertices" + (polygon.wrapped ? " across the 180-degree meridian" : "")});
                continue;
            }
            polygons.push_back(std::move(polygon));
        } catch (const builder::InputError& error) {
            if (errors) errors->push_back({field, error.what()});
        }
    }
    return polygons;
}

// Each range gets at most one error. The order check runs only when both ends passed their own
// check, and years run from 0 to 9999 inclusive.
void CheckRange(const std::optional<CriteriaRange>& range, const char* field, bool dates,
                std::vector<FieldError>& errors) {
    if (!range) return;
    if (dates) {
        if (!IsDate(range->from) || !IsDate(range->to)) {
            errors.push_back({field, "dates are YYYYMMDD, a real day from year 1000 to 9999"});
            return;
        }
    } else if (range->from < 0 || range->to > 9999 || range->from > 9999 || range->to < 0) {
        errors.push_back({field, "years lie from 0 to 9999"});
        return;
    }
    if (range->from > range->to) errors.push_back({field, "the first is later than the last"});
}

// An empty or overlong list is reported, yet every entry is still checked and stops at its first
// fault: length, printable ASCII, all blanks, then the end line. Only a full width of 9s matches
// the end line, so for surveys "99999999" is rejected but "9999" passes.
void CheckList(const std::optional<CriteriaList>& list, const char* field, std::size_t width, std::size_t count,
               std::vector<FieldError>& errors) {
    if (!list) return;
    if (list->entries.empty()) errors.push_back({field, "the list is empty"});
    if (list->entries.size() > count)
        errors.push_back({field, "more than " + std::to_string(count) + " entries"});
    const std::string end(width, '9');
    for (std::size_t i = 0; i < list->entries.size(); ++i) {
        const std::string& entry = list->entries[i];
        const std::string at = std::string(field) + "[" + std::to_string(i) + "]";
        if (entry.empty() || entry.size() > width)
            errors.push_back({at, "'" + entry + "' is not 1 to " + std::to_string(width) + " characters"});
        else if (!Printable(entry))
            errors.push_back({at, "'" + entry + "' holds a character that is not printable ASCII"});
        else if (entry.find_first_not_of(' ') == std::string::npos)
            errors.push_back({at, "an entry of blanks matches nothing"});
        else if (entry + std::string(width - entry.size(), ' ') == end)
            errors.push_back({at, "'" + entry + "' is the line that ends the list in a criteria file"});
    }
}

}  // namespace

// what() holds every error joined, and `errors` keeps them apart for field-by-field reporting.
RequestError::RequestError(std::vector<FieldError> field_errors)
    : std::runtime_error(Joined(field_errors)), errors(std::move(field_errors)) {}

const std::vector<DataKindName>& DataKindNames() {
    static const std::vector<DataKindName> kinds = {
        {"analog", "ANAL"}, {"digital", "DIGI"}, {"both", "BOTH"}, {"including", "INCL"}, {"only", "ONLY"}};
    return kinds;
}

// The marine names serve both trk and hyd. Any other family gets the empty list, which Validate
// reports.
const std::vector<std::string>& ParameterNames(Family family) {
    static const std::vector<std::string> aro = {"total_field", "xyz_components", "dhz_components", "residual_field",
                                                 "radiometrics"};
    static const std::vector<std::string> marine = {
        "bathymetry", "magnetics", "gravity", "single_channel_seismic", "cdp_seismic", "side_scan_sonar",
        "seismic_refraction", "multibeam_bathymetry", "shot_point_navigation", "hydrographic_features"};
    static const std::vector<std::string> none;
    if (family == Family::Aro) return aro;
    if (family == Family::Trk || family == Family::Hyd) return marine;
    return none;
}

// Only ASCII upper-case letters and digits pass, whatever the locale.
bool IsSearchKey(std::string_view key) {
    return !key.empty() && key.size() <= kMaxSearchKey &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

std::vector<FieldError> Validate(const SearchRequest& request) {
    std::vector<FieldError> errors;
    const auto& code = request.database;
    // Unlike a search key, a data base code may hold lower-case letters.
    if (code.empty() || code.size() > kMaxDataBase ||
        !std::all_of(code.begin(), code.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        errors.push_back({"database", "a data base code is 1 to 6 letters and digits"});
    // Title checks stop at the first fault: length, then printable characters, then the developer
    // prefix.
    if (request.title.size() > kMaxTitle)
        errors.push_back({"title", "longer than " + std::to_string(kMaxTitle) + " characters"});
    else if (!Printable(request.title))
        errors.push_back({"title", "holds a character that is not printable ASCII"});
    else if (request.title.rfind(kDeveloperPrefix, 0) == 0)
        errors.push_back({"title", "a title beginning with '" + std::string(kDeveloperPrefix) +
                                       "' starts a developer run, which asks questions"});
    // Only the errors are kept here; CriteriaLines converts the polygons again.
    PolygonsOf(request, &errors);
    CheckRange(request.years, "years", false, errors);
    CheckRange(request.added, "added", true, errors);
    if (!request.data_kind.empty()) {
        const auto& kinds = DataKindNames();
        if (std::none_of(kinds.begin(), kinds.end(), [&](const auto& kind) { return kind.name == request.data_kind; }))
            errors.push_back({"kind", "'" + request.data_kind + "' is none of analog, digital, both, including, only"});
    }
    if (request.parameters) {
        // The family comes from the code as given, even when that code was rejected above.
        const auto& names = ParameterNames(FamilyOf(request.database));
        if (names.empty())
            errors.push_back({"parameters", "the data base '" + code + "' has no named parameters"});
        else if (request.parameters->names.empty())
            errors.push_back({"parameters", "no parameter chosen"});
        // Each unknown name gets its own error, but only when the family has names.
        for (const auto& name : request.parameters->names)
            if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end())
                errors.push_back({"parameters", "'" + name + "' is not a parameter of this data base"});
    }
    CheckList(request.survey_ids, "surveys", kMaxIdentifier, kMaxIdentifiers, errors);
    CheckList(request.platform_words, "platforms", kMaxWord, kMaxWords, errors);
    CheckList(request.project_words, "projects", kMaxWord, kMaxWords, errors);
    if (!request.subset.empty() && !IsSearchKey(request.subset))
        errors.push_back({"subset", "a search key is 1 to 8 upper-case letters and digits"});
    return errors;
}

std::vector<std::string> CriteriaLines(const SearchRequest& request, const std::string& key,
                                       const std::string& data_base_name) {
    // Validation comes first so that the copying below can rely on it. After it, every parameter
    // name is known, so find never returns names.end().
    if (auto errors = Validate(request); !errors.empty()) throw RequestError(std::move(errors));
    criteria_tool::CriteriaHead head;
    head.key = key;
    head.title = request.title;
    head.data_base = request.database;
    // The data base name is cut to 48 characters.
    head.data_base_name = data_base_name.substr(0, 48);
    criteria_tool::CriteriaChoices choices;
    choices.subset = request.subset;
    // An empty data_kind matches no name and leaves choices.data_kind at its default.
    for (const auto& kind : DataKindNames())
        if (kind.name == request.data_kind) choices.data_kind = kind.code;
    choices.survey_ids = request.survey_ids;
    choices.platform_words = request.platform_words;
    choices.project_words = request.project_words;
    choices.years = request.years;
    choices.added = request.added;
    if (request.parameters) {
        const auto& names = ParameterNames(FamilyOf(request.database));
        criteria_tool::CriteriaParameters parameters;
        parameters.all = request.parameters->all;
        for (const auto& name : request.parameters->names)
            parameters.chosen[static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin())] = true;
        choices.parameters = parameters;
    }
    try {
        // Every polygon already converted without error during Validate. An InputError from the
        // writer itself is reported under the field "criteria".
        return criteria_tool::CriteriaFileLines(head, choices, PolygonsOf(request, nullptr));
    } catch (const builder::InputError& error) {
        throw RequestError(std::vector<FieldError>{{"criteria", error.what()}});
    }
}

}  // namespace suite
