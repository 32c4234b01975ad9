#include "tools/lib/track_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "magscan/geometry/ten_degree_squares.h"

namespace builder {
namespace {

constexpr double kEarthRadiusMiles = 6371.0 / 1.852;  // mean radius, in nautical miles
constexpr std::int32_t kScale = 10000;
constexpr std::int32_t kTenDegrees = 10 * kScale;

std::int32_t floor_div(std::int32_t value, std::int32_t divisor) {
    std::int32_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}

std::int32_t ceil_div(std::int32_t value, std::int32_t divisor) { return -floor_div(-value, divisor); }

double radians(std::int32_t scaled_degrees) { return scaled_degrees / static_cast<double>(kScale) * std::numbers::pi / 180.0; }

}  // namespace

double GreatCircleMiles(std::int32_t lat1, std::int32_t lon1, std::int32_t lat2, std::int32_t lon2) {
    const double phi1 = radians(lat1), phi2 = radians(lat2);
    const double half_dphi = (phi2 - phi1) / 2.0;
    const double half_dlambda = (radians(lon2) - radians(lon1)) / 2.0;
    const double h = std::sin(half_dphi) * std::sin(half_dphi) +
                     std::cos(phi1) * std::cos(phi2) * std::sin(half_dlambda) * std::sin(half_dlambda);
    return 2.0 * kEarthRadiusMiles * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

std::int32_t NormalLongitude(std::int32_t lon) {
    const std::int32_t full_circle = 360 * kScale;
    lon %= full_circle;
    if (lon >= full_circle / 2) lon -= full_circle;
    if (lon < -full_circle / 2) lon += full_circle;
    return lon;
}

Corners TrackCorners(const std::vector<PointInput>& points) {
    if (points.empty()) return {};
    std::int32_t south = points.front().lat, north = south;
    std::int32_t west = NormalLongitude(points.front().lon), east = west;
    for (const auto& point : points) {
        south = std::min(south, point.lat);
        north = std::max(north, point.lat);
        const std::int32_t lon = NormalLongitude(point.lon);
        west = std::min(west, lon);
        east = std::max(east, lon);
    }
    Corners corners;
    corners.lat1 = static_cast<std::int16_t>(floor_div(south, kScale));
    corners.lat2 = static_cast<std::int16_t>(ceil_div(north, kScale));
    corners.lon1 = static_cast<std::int16_t>(floor_div(west, kScale));
    corners.lon2 = static_cast<std::int16_t>(ceil_div(east, kScale));
    return corners;
}

std::vector<std::int16_t> TrackSquares(const std::vector<PointInput>& points) {
    std::vector<std::int16_t> codes;
    for (const auto& point : points) {
        // The north pole belongs to the squares below it.
        const int lat = std::min(80, static_cast<int>(floor_div(point.lat, kTenDegrees)) * 10);
        const int lon = static_cast<int>(floor_div(NormalLongitude(point.lon), kTenDegrees)) * 10;
        codes.push_back(SquareCode(lat, lon));
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

}  // namespace builder
