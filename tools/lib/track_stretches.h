#pragma once
// Stretch lengths of a track as the inventory stores them, in tenths of a nautical mile. Each
// point's stretch is the rounded running length of its line up to the point less the rounded
// running length up to the point before, so the stored stretches of any run of points add up to
// the run's true length within a tenth, and a whole track's within half a tenth; rounding each
// stretch on its own loses or adds up to half a tenth per point, which on a dense survey is most of
// its length. Lengths are geodesics on the WGS84 ellipsoid.
#include <cstdint>

namespace builder {

// Geodesic distance on the WGS84 ellipsoid in nautical miles between two positions in degrees x
// 10,000.
double GeodesicMiles(std::int32_t lat1, std::int32_t lon1, std::int32_t lat2, std::int32_t lon2);

// What one more point adds to a track.
struct StretchStep {
    double miles = 0.0;       // the true distance from the point before (0 at a line's first point)
    std::int64_t tenths = 0;  // the stretch to store
};

class StretchCounter {
public:
    // The step to a point at (lat, lon); a line's first point (line_start, or the track's first
    // point) adds no distance: the way from the last line to it was not surveyed.
    StretchStep Measure(std::int32_t lat, std::int32_t lon, bool line_start) const;
    // Takes the point measured into the track.
    void Take(std::int32_t lat, std::int32_t lon, const StretchStep& step);
    // Takes a point whose stretch is given rather than measured: the running length starts again
    // from it.
    void TakeGiven(std::int32_t lat, std::int32_t lon);

    bool empty() const { return !has_point_; }
    double miles() const { return miles_; }  // true length of the lines so far

private:
    bool has_point_ = false;
    std::int32_t lat_ = 0, lon_ = 0;
    double miles_ = 0.0;
    double run_miles_ = 0.0;         // since the running length last started
    std::int64_t run_tenths_ = 0;    // stored since then
};

}  // namespace builder
