/*
 * Gathers, one point at a time, what a block head records of a track: the whole-degree box around
 * it and its ascending list of distinct 10-degree square codes. Positions are integers in degrees
 * x 10,000, and floor_div and ceil_div round toward minus and plus infinity so that negative
 * values still round outwards. Each longitude is kept both in -180..180 and in 0..360, so
 * corners() can choose whichever range gives the narrower box. TrackCorners and TrackSquares feed
 * a whole vector through one TrackExtent.
 */
#include "tools/lib/track_geometry.h"

#include <algorithm>
#include <cmath>

#include "magscan/geometry/ten_degree_squares.h"

namespace builder {
namespace {

constexpr std::int32_t kScale = 10000;
constexpr std::int32_t kTenDegrees = 10 * kScale;

// Integer division truncates toward zero, so a negative value with a remainder is stepped down
// one: floor_div(-5, 10000) gives -5/10000 = 0, then -1. The divisor is assumed positive.
std::int32_t floor_div(std::int32_t value, std::int32_t divisor) {
    std::int32_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}

// ceil_div(5, 10000) = -floor_div(-5, 10000) = -(-1) = 1.
std::int32_t ceil_div(std::int32_t value, std::int32_t divisor) { return -floor_div(-value, divisor); }

}  // namespace

std::int32_t NormalLongitude(std::int32_t lon) {
    const std::int32_t full_circle = 360 * kScale;
    // % keeps the sign of lon, leaving it within one circle either way; the two tests below fold
    // it into [-180, 180): 1,900,000 (190 degrees) becomes -1,700,000.
    lon %= full_circle;
    if (lon >= full_circle / 2) lon -= full_circle;
    if (lon < -full_circle / 2) lon += full_circle;
    return lon;
}

void TrackExtent::Add(const PointInput& point) {
    const std::int32_t lon = NormalLongitude(point.lon);
    // The same longitude counted 0..360: -1,700,000 becomes 1,900,000.
    const std::int32_t lon360 = lon < 0 ? lon + 360 * kScale : lon;
    // The first point sets all six bounds, since their zero starting values are not a position.
    if (point_count_++ == 0) {
        south_ = north_ = point.lat;
        west_ = east_ = lon;
        west360_ = east360_ = lon360;
    } else {
        south_ = std::min(south_, point.lat);
        north_ = std::max(north_, point.lat);
        west_ = std::min(west_, lon);
        east_ = std::max(east_, lon);
        west360_ = std::min(west360_, lon360);
        east360_ = std::max(east360_, lon360);
    }
    // The north pole belongs to the squares below it.
    const int lat_band = std::min(80, static_cast<int>(floor_div(point.lat, kTenDegrees)) * 10);
    const int lon_band = static_cast<int>(floor_div(lon, kTenDegrees)) * 10;
    const std::int16_t code = SquareCode(lat_band, lon_band);
    // Neighbouring points mostly share their square.
    if (point_count_ > 1 && code == last_square_) return;
    last_square_ = code;
    const auto at = std::lower_bound(squares_.begin(), squares_.end(), code);
    // Inserting at lower_bound keeps squares_ ascending and free of duplicates.
    if (at == squares_.end() || *at != code) squares_.insert(at, code);
}

Corners TrackExtent::corners() const {
    if (point_count_ == 0) return {};
    Corners corners;
    corners.lat1 = static_cast<std::int16_t>(floor_div(south_, kScale));
    corners.lat2 = static_cast<std::int16_t>(ceil_div(north_, kScale));
    const std::int32_t half_circle = 180 * kScale;
    // Points at 170 and -170 span 340 degrees in -180..180 but only 20 in 0..360, so the 0..360
    // box is used: lon1 = 170, lon2 = 190 - 360 = -170.
    if (east_ - west_ > half_circle && east360_ - west360_ < half_circle) {
        corners.lon1 = static_cast<std::int16_t>(floor_div(west360_, kScale));
        corners.lon2 = static_cast<std::int16_t>(ceil_div(east360_, kScale) - 360);
    } else {
        // Otherwise the plain -180..180 extent, rounded outwards.
        corners.lon1 = static_cast<std::int16_t>(floor_div(west_, kScale));
        corners.lon2 = static_cast<std::int16_t>(ceil_div(east_, kScale));
    }
    return corners;
}

Corners TrackCorners(const std::vector<PointInput>& points) {
    TrackExtent extent;
    for (const auto& point : points) extent.Add(point);
    return extent.corners();
}

std::vector<std::int16_t> TrackSquares(const std::vector<PointInput>& points) {
    TrackExtent extent;
    for (const auto& point : points) extent.Add(point);
    return extent.squares();
}

}  // namespace builder
