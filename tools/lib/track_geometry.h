#pragma once
// What the builder derives from a survey's track points.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/lib/survey_input.h"

namespace builder {

// Longitude in degrees x 10,000 brought into -180 (included) to 180 (excluded).
std::int32_t NormalLongitude(std::int32_t lon);

struct Corners {
    std::int16_t lat1 = 0, lat2 = 0, lon1 = 0, lon2 = 0;  // south, north, west, east in whole degrees
};

// What a block's head records of its track, gathered point by point so that a track never has to
// be held in memory: the corners and the 10-degree squares.
class TrackExtent {
public:
    void Add(const PointInput& point);

    // The whole-degree box around the track (rounded outwards); all zero for a track without
    // points. A track that crosses the 180-degree meridian and fits in less than half the globe
    // gets its western corner east of its eastern one (170 and -170), so that a box built from the
    // two corners crosses the meridian too.
    Corners corners() const;
    // The distinct WMO 10-degree square codes of the points, ascending.
    const std::vector<std::int16_t>& squares() const { return squares_; }
    std::size_t point_count() const { return point_count_; }

private:
    std::size_t point_count_ = 0;
    std::int32_t south_ = 0, north_ = 0;
    std::int32_t west_ = 0, east_ = 0;        // longitudes in -180..180
    std::int32_t west360_ = 0, east360_ = 0;  // the same longitudes counted 0..360
    std::int16_t last_square_ = 0;
    std::vector<std::int16_t> squares_;
};

Corners TrackCorners(const std::vector<PointInput>& points);
std::vector<std::int16_t> TrackSquares(const std::vector<PointInput>& points);

}  // namespace builder
