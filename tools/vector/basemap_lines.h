#pragma once
// The lines and polygon outlines of any vector file GDAL/OGR reads, in WGS84 degrees, for drawing
// under a map.
#include <string>
#include <vector>

#include "tools/lib/criteria_text.h"

namespace vector_tools {

// Every line string and every polygon ring (outer and inner) of every layer, curves made linear,
// reprojected to WGS84 when a layer has another coordinate reference system (a layer without one
// is taken as WGS84). Points are left out. Throws builder::InputError naming the file when it
// cannot be opened.
std::vector<std::vector<criteria_tool::LonLat>> ReadBasemapLines(const std::string& path);

}  // namespace vector_tools
