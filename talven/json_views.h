#pragma once
// The JSON forms of talven's API and of `talven search --format json`: a search request read from
// JSON (with an error naming the field of each value of the wrong kind), and what the search left
// and the data bases shown as JSON.
#include <nlohmann/json.hpp>

#include <vector>

#include "suite/catalogue.h"
#include "suite/search_outputs.h"
#include "suite/search_request.h"

namespace talven {

using Json = nlohmann::json;

// Reads the request's fields: "database", "title", "polygons" ([[[lon, lat], ...], ...]), "years"
// ([from, to]), "added" (["YYYYMMDD", "YYYYMMDD"] or numbers), "kind", "parameters" ({"all": bool,
// "names": [...]}), "surveys", "platforms", "projects" ({"exclude": bool, "entries": [...]}) and
// "subset". Unknown fields are errors too, so that a misspelt criterion is never left out
// silently. Returns the request and the errors of its fields' kinds; Validate checks the values.
suite::SearchRequest RequestFromJson(const Json& body, std::vector<suite::FieldError>& errors);
Json RequestToJson(const suite::SearchRequest& request);

Json ErrorsJson(const std::vector<suite::FieldError>& errors);
Json SummaryJson(const suite::ListSummary& summary, Family family);
Json DataBaseJson(const suite::DataBaseEntry& entry);

// The names of the six mileage columns of a family: "navigation" and its five components.
std::vector<std::string> MileageNames(Family family);

}  // namespace talven
