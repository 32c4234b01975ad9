#pragma once
// The mileages of a survey's track that lie inside the criteria polygons, and the range of digital
// records that covers them. The track is read in place from the inventory's records.
#include <array>
#include <cstdint>

class PolygonScreen;

struct TrackMileage {
    std::array<float, 6> slots{};  // navigation, then components 1 to 5
    std::int32_t first_record = 0;  // one point before the track enters an area
    std::int32_t last_record = 0;   // one point after it leaves, or its last point inside
    // Number of the point that would lie beyond the records given, when the track has no end
    // point within them; 0 when the track ended properly.
    std::int64_t missing_point = 0;
};

// Walks the 24-byte track points from `points` (point 1) on, at most `available` of them, up to
// the point whose code is "999999".
TrackMileage MeasureTrack(const std::uint8_t* points, std::int64_t available, const PolygonScreen& screen);
