#pragma once
// What the builder derives from a survey's track points.
#include <cstdint>
#include <vector>

#include "tools/lib/survey_input.h"

namespace builder {

// Great-circle distance in nautical miles between two positions in degrees x 10,000.
double GreatCircleMiles(std::int32_t lat1, std::int32_t lon1, std::int32_t lat2, std::int32_t lon2);

// Longitude in degrees x 10,000 brought into -180 (included) to 180 (excluded).
std::int32_t NormalLongitude(std::int32_t lon);

struct Corners {
    std::int16_t lat1 = 0, lat2 = 0, lon1 = 0, lon2 = 0;  // south, north, west, east in whole degrees
};

// The whole-degree box around the track (rounded outwards); all zero for a track without points.
Corners TrackCorners(const std::vector<PointInput>& points);

// The distinct WMO 10-degree square codes of the track points, ascending.
std::vector<std::int16_t> TrackSquares(const std::vector<PointInput>& points);

}  // namespace builder
