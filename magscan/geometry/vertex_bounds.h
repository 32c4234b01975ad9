#pragma once
// The globe's bounds for every polygon vertex, whether it comes from a criteria file or from an
// area definition: latitudes within +-90, longitudes within -180..360 (a polygon across the
// 180-degree meridian may give its longitudes in 0..360).
#include <optional>
#include <string>

// What is wrong with the vertex, as "latitude 95.000 lies beyond +-90"; none when it lies on the
// globe. A value that is no number at all lies outside every range.
std::optional<std::string> VertexOffTheGlobe(float lat, float lon);
