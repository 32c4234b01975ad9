#pragma once
// The polygons of a search, read from the criteria file of the search that wrote a results file.
#include <string>
#include <vector>

#include "magscan/geometry/area_polygon.h"
#include "magscan/inventory/results_file.h"

namespace results_tools {

// The polygons of the criteria file at `path`, which must name the search key and data base of
// `header`. Throws builder::InputError naming the file (and the line) when it cannot be read or
// belongs to another search.
std::vector<AreaPolygon> CriteriaPolygons(const std::string& path, const ResultsHeader& header);

}  // namespace results_tools
