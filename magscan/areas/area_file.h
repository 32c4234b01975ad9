#pragma once
// Area files (.are): the list of the inventory locations of the surveys inside one predefined area.
// A header line (area key in columns 1-8, a blank, the inventory's DateSorted in 10-17, the signed
// vertex count in 18-20), the area's vertex lines as in the area definition file, then one location
// per line (I7), or the results-file trailer when the AREAS run that built it found no survey.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "magscan/format/search_paths.h"
#include "magscan/format/text_files.h"
#include "magscan/geometry/area_polygon.h"

struct AreaFileHeader {
    std::string key;
    std::int32_t date_sorted = 0;
    std::int32_t count = 0;
};

// The header line of an area file; none when it cannot be read.
std::optional<AreaFileHeader> ReadAreaFileHeader(TextInput& area_file);
// Skips the `count` vertex lines after the header (|count| of them); false when one cannot be read.
bool SkipAreaVertices(TextInput& area_file, std::int32_t count);

// FindAreaFile: the ready-made area file of a polygon search. The first area of the area
// definition file that encloses every vertex of every criteria polygon lends its list of survey
// locations to the walk, provided its area file was built from this inventory (its date equals
// DateSorted). True when `area_list` is open at its first location line. Every problem gives
// false; `debug` receives the lines DebugMode shows about the choice.
bool FindAreaFile(const SearchPaths& paths, const std::vector<AreaPolygon>& criteria_polygons,
                  std::int32_t DateSorted, TextInput& area_list, std::vector<std::string>& debug);
