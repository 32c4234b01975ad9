#pragma once
// What a search's results become besides the files the search wrote: the selected tracks as
// GeoJSON for the page's map (with each survey's header text), and the downloads made on demand
// in the search folder: a GeoPackage and a GeoJSON layer of the tracks and the map as PNG and SVG.
#include <string>
#include <vector>

#include "talven/json_views.h"
#include "suite/work_folder.h"

namespace talven {

// The tracks the search selected, one feature per survey: a MultiLineString split at the
// 180-degree meridian, with "keld", "survey", "first_year", "last_year" and "header" (the
// survey's header lines without trailing blanks). Throws std::exception when the results file or
// the inventory cannot be read.
Json SelectedTracksJson(const std::string& results_path, const std::string& inventory_path);

// The names of the downloads made on demand for the search `key`.
std::vector<std::string> ExportNames(const std::string& key);

// Makes the download `name` (one of ExportNames) in the search folder when it is not there yet,
// and returns its path. Throws std::exception when it cannot be made.
std::string MakeExport(const suite::WorkFolder& work, const std::string& key, const std::string& name,
                       const std::string& inventory_path, const std::string& title);

}  // namespace talven
