#pragma once
// What a user asks a search for, as the two faces of the suite's main program take it (the web
// page and the command line), checked field by field against the limits of the criteria file, and
// turned into a criteria file through the tools' one criteria writer.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "magscan/format/family.h"
#include "tools/lib/criteria_text.h"

namespace suite {

// What is wrong with one field of a request. `field` is the request's own name for it
// ("database", "polygons[2]", "years", ...), as the web page and its API name it.
struct FieldError {
    std::string field;
    std::string message;
};

// A request that cannot become a criteria file, with every field that is wrong.
struct RequestError : std::runtime_error {
    explicit RequestError(std::vector<FieldError> field_errors);
    std::vector<FieldError> errors;
};

// The surveyed parameters asked for, by their names (ParameterNames), and whether a survey needs
// any one of them or all.
struct ParameterChoice {
    bool all = false;
    std::vector<std::string> names;
};

// Data kinds of the TYPE group, as the request names them and as the criteria file writes them.
struct DataKindName {
    std::string_view name;  // "analog", "digital", ...
    std::string_view code;  // "ANAL", "DIGI", ...
};
const std::vector<DataKindName>& DataKindNames();

struct SearchRequest {
    std::string database;  // data base code, 1 to 6 characters
    std::string title;     // up to 24 characters
    // Outer rings of [lon, lat] in degrees, closed or not. Each edge takes the shorter way round
    // the globe, so a ring crosses the 180-degree meridian when given either as 170 to 190 or as
    // 170 to -170.
    std::vector<criteria_tool::Ring> polygons;
    std::optional<criteria_tool::CriteriaRange> years;  // surveyed years, 0..9999
    std::optional<criteria_tool::CriteriaRange> added;  // dates added, YYYYMMDD
    std::string data_kind;                              // a DataKindNames name, or empty
    std::optional<ParameterChoice> parameters;
    std::optional<criteria_tool::CriteriaList> survey_ids;
    std::optional<criteria_tool::CriteriaList> platform_words;
    std::optional<criteria_tool::CriteriaList> project_words;
    std::string subset;  // key of a previous search in the same work folder
};

// The limits every field is checked against: those of the criteria file.
inline constexpr std::size_t kMaxTitle = 24;
inline constexpr std::size_t kMaxDataBase = 6;
inline constexpr std::size_t kMaxSearchKey = 8;
inline constexpr std::size_t kMaxIdentifier = 8;
inline constexpr std::size_t kMaxWord = 12;
inline constexpr std::size_t kMaxIdentifiers = 300;
inline constexpr std::size_t kMaxWords = 4;

// The names of the surveyed parameters of a family's criteria, in the order of the PARA group's
// positions ("total_field", ... for "aro"; "bathymetry", ... for "trk" and "hyd"); none for
// another family.
const std::vector<std::string>& ParameterNames(Family family);

// Whether `key` may name a search: 1 to 8 upper-case letters and digits.
bool IsSearchKey(std::string_view key);

// Every field that is wrong, in the order of the request's fields; empty for a good request.
std::vector<FieldError> Validate(const SearchRequest& request);

// The criteria file of the request for the search `key`, vertices on the 0.001-degree grid.
// Throws RequestError when the request is not valid.
std::vector<std::string> CriteriaLines(const SearchRequest& request, const std::string& key,
                                       const std::string& data_base_name = {});

}  // namespace suite
