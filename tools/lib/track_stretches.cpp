/*
 * Measure works out, without changing any state, the true distance from the last point taken and
 * the tenths that keep the stored running total equal to the rounded true one; Take then commits
 * that step, and TakeGiven restarts the running total at a point whose stretch was supplied.
 */
#include "tools/lib/track_stretches.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace builder {
namespace {

constexpr double kMetresPerMile = 1852.0;
constexpr double kScale = 10000.0;

}  // namespace

double GeodesicMiles(std::int32_t lat1, std::int32_t lon1, std::int32_t lat2, std::int32_t lon2) {
    double metres = 0.0;
    // The library takes degrees, so the stored values are divided by 10,000.
    GeographicLib::Geodesic::WGS84().Inverse(lat1 / kScale, lon1 / kScale, lat2 / kScale, lon2 / kScale, metres);
    return metres / kMetresPerMile;
}

StretchStep StretchCounter::Measure(std::int32_t lat, std::int32_t lon, bool line_start) const {
    StretchStep step;
    if (!has_point_ || line_start) return step;
    step.miles = GeodesicMiles(lat_, lon_, lat, lon);
    // With 0.34 run miles stored as 3 tenths and a step of 0.34, llround(6.8) = 7 gives 7 - 3 = 4,
    // bringing the stored total to the rounded true 7.
    step.tenths = std::llround((run_miles_ + step.miles) * 10.0) - run_tenths_;
    return step;
}

void StretchCounter::Take(std::int32_t lat, std::int32_t lon, const StretchStep& step) {
    has_point_ = true;
    lat_ = lat;
    lon_ = lon;
    miles_ += step.miles;
    run_miles_ += step.miles;
    run_tenths_ += step.tenths;
}

void StretchCounter::TakeGiven(std::int32_t lat, std::int32_t lon) {
    has_point_ = true;
    lat_ = lat;
    lon_ = lon;
    run_miles_ = 0.0;
    run_tenths_ = 0;
}

}  // namespace builder
