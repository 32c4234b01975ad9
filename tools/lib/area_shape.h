#pragma once
// An area's vertices in the form the search program reads them: an area across the 180-degree
// meridian gets a negative vertex count and its longitudes in 0..360; any other area keeps its
// longitudes in -180..180.
#include <cstdint>
#include <vector>

#include "magscan/areas/area_lines.h"

namespace area_tool {

// Vertex counts the three columns of the count field can hold.
inline constexpr int kMaxAreaVertices = 999;
inline constexpr int kMaxWrappedAreaVertices = 99;

struct AreaShape {
    std::int32_t signed_count = 0;
    std::vector<Vertex> vertices;
};

// Decides the area's form from the same bounding box the search program builds for it.
AreaShape ShapeOf(const std::vector<Vertex>& vertices);

}  // namespace area_tool
