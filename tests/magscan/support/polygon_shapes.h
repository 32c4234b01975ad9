#pragma once
// Polygons of several shapes and any vertex count, and test points spread over them where the
// point test is most delicate, for comparing the banded index with the plain crossing test and for
// the point-test benchmarks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "magscan/geometry/area_polygon.h"

namespace test_support {

enum class Shape { Convex, Concave, Spiral, Comb, AcrossDateLine, Tangled };

inline const char* ShapeName(Shape shape) {
    switch (shape) {
    case Shape::Convex: return "convex";
    case Shape::Concave: return "concave";
    case Shape::Spiral: return "spiral";
    case Shape::Comb: return "comb";
    case Shape::AcrossDateLine: return "across the date line";
    case Shape::Tangled: return "tangled";
    }
    return "?";
}

namespace shapes_detail {

constexpr double kPi = std::numbers::pi;

inline Vertex At(double lat, double lon) { return {static_cast<float>(lat), static_cast<float>(lon)}; }

// An ellipse around 45N 10E, 4 degrees of latitude by 6 of longitude.
inline AreaPolygon Ellipse(int n) {
    AreaPolygon polygon;
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * kPi * i / n;
        polygon.vertices.push_back(At(45 + 4 * std::sin(angle), 10 + 6 * std::cos(angle)));
    }
    return polygon;
}

// A star around (lat, lon): every other vertex on the outer radius, the rest at random depths.
inline AreaPolygon Star(int n, double lat, double lon, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> depth(0.3, 0.9);
    AreaPolygon polygon;
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * kPi * i / n, radius = 5 * (i % 2 ? depth(random) : 1.0);
        polygon.vertices.push_back(At(lat + radius * std::sin(angle), lon + radius * std::cos(angle)));
    }
    return polygon;
}

// An arm half a degree wide winding three times around 10S 60E (fewer times with fewer than 24
// vertices): out along its outer side, back along its inner side.
inline AreaPolygon Spiral(int n) {
    const int outer = n / 2, inner = n - outer;
    const double turns = std::min(3.0, (outer - 0.5) / 4.0), width = 0.5;
    auto point = [&](double t, double offset) {
        const double angle = 2 * kPi * turns * t, radius = 1 + turns * t + offset;
        return At(-10 + radius * std::sin(angle), 60 + radius * std::cos(angle));
    };
    AreaPolygon polygon;
    for (int i = 0; i < outer; ++i) polygon.vertices.push_back(point(outer > 1 ? double(i) / (outer - 1) : 0, width));
    for (int i = inner - 1; i >= 0; --i) polygon.vertices.push_back(point(inner > 1 ? double(i) / (inner - 1) : 1, 0));
    return polygon;
}

// A comb of n / 4 teeth rising from a bar along 30N, with meridian sides, level bottoms between the
// teeth, and tops that alternate between level and a rise too small to count; the n % 4 vertices
// left over lie along the bar.
inline AreaPolygon Comb(int n) {
    const int teeth = std::max(1, n / 4);
    const double west = -40, pitch = 20.0 / teeth, width = pitch / 2;
    const double bar = 30, gap = 31, top = 34;
    AreaPolygon polygon;
    const double east = west + (teeth - 1) * pitch + width;
    polygon.vertices.push_back(At(bar, west));
    for (int i = 0; i < n - 4 * teeth; ++i) polygon.vertices.push_back(At(bar, west + (east - west) * (i + 1) / (n - 4 * teeth + 1)));
    polygon.vertices.push_back(At(bar, east));
    for (int i = teeth - 1; i >= 0; --i) {
        const double left = west + i * pitch;
        polygon.vertices.push_back(At(top, left + width));
        polygon.vertices.push_back(At(top + (i % 2 ? 0.0004 : 0.0), left));
        if (i > 0) {
            polygon.vertices.push_back(At(gap, left));
            polygon.vertices.push_back(At(gap, left - pitch + width));
        }
    }
    return polygon;
}

// A star polygon whose edges cross one another: n points round a circle around 20N 100E, each
// joined to the one about a third of the way round.
inline AreaPolygon Tangle(int n) {
    int step = std::max(1, n / 3);
    while (std::gcd(step, n) != 1) ++step;
    AreaPolygon polygon;
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * kPi * ((static_cast<long>(i) * step) % n) / n;
        polygon.vertices.push_back(At(20 + 5 * std::sin(angle), 100 + 5 * std::cos(angle)));
    }
    return polygon;
}

}  // namespace shapes_detail

// A polygon of the shape with n vertices (n of at least 3, at least 4 for a comb).
inline AreaPolygon MakePolygon(Shape shape, int n, std::uint32_t seed = 1) {
    using namespace shapes_detail;
    switch (shape) {
    case Shape::Convex: return Ellipse(n);
    case Shape::Concave: return Star(n, 45, 10, seed);
    case Shape::Spiral: return Spiral(n);
    case Shape::Comb: return Comb(n);
    case Shape::AcrossDateLine: {
        // Stored as a wrapped polygon: longitudes in 0..360.
        AreaPolygon polygon = Star(n, -20, 180, seed);
        polygon.wrapped = true;
        return polygon;
    }
    case Shape::Tangled: return Tangle(n);
    }
    return {};
}

// Test points for one polygon, in turn: anywhere in its envelope and a little beyond; on a vertex
// or one step of single precision beside it; on an edge; level with a vertex; on the envelope's
// border. Longitudes beyond 180 (or, for a wrapped polygon, below 0) are also given the other way
// round the globe, as a track may store them.
class PointSampler {
public:
    PointSampler(const AreaPolygon& polygon, std::uint32_t seed) : polygon_(polygon), random_(seed) {
        for (const Vertex& v : polygon.vertices) {
            south_ = std::min(south_, v.lat);
            north_ = std::max(north_, v.lat);
            west_ = std::min(west_, v.lon);
            east_ = std::max(east_, v.lon);
        }
    }

    // Latitude, longitude.
    std::pair<float, float> next() {
        auto [lat, lon] = pick(kind_++ % 5);
        if (unit() < 0.25) lon = OtherWayRound(lon);
        return {lat, lon};
    }

    // A point as the inventory stores it, ten-thousandths of a degree, one step either side of
    // next()'s now and then.
    std::pair<std::int32_t, std::int32_t> next_stored() {
        const auto [lat, lon] = next();
        auto stored = [&](float degrees) {
            return static_cast<std::int32_t>(std::lround(degrees * 10000.0)) + static_cast<std::int32_t>(step(random_)) - 1;
        };
        return {stored(lat), stored(lon)};
    }

private:
    double unit() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    float between(float low, float high) { return static_cast<float>(low + (high - low) * unit()); }
    float any_lat() { return between(south_ - 0.1f * (north_ - south_), north_ + 0.1f * (north_ - south_)); }
    float any_lon() { return between(west_ - 0.1f * (east_ - west_), east_ + 0.1f * (east_ - west_)); }
    const Vertex& any_vertex() {
        return polygon_.vertices[std::uniform_int_distribution<std::size_t>(0, polygon_.vertices.size() - 1)(random_)];
    }
    static float Beside(float value, int side) {
        return side == 0 ? value : std::nextafter(value, side < 0 ? -INFINITY : INFINITY);
    }
    float OtherWayRound(float lon) const {
        if (polygon_.wrapped) return lon > 180.0f ? lon - 360.0f : lon;
        return lon < 0.0f ? lon + 360.0f : lon;
    }

    std::pair<float, float> pick(int kind) {
        switch (kind) {
        case 0: return {any_lat(), any_lon()};
        case 1: {
            const Vertex& v = any_vertex();
            const int side = static_cast<int>(step(random_)) - 1;
            return unit() < 0.5 ? std::pair{Beside(v.lat, side), v.lon} : std::pair{v.lat, Beside(v.lon, side)};
        }
        case 2: {
            const std::size_t n = polygon_.vertices.size();
            const std::size_t i = std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
            const Vertex& a = polygon_.vertices[i];
            const Vertex& b = polygon_.vertices[(i + 1) % n];
            const double t = unit();
            return {static_cast<float>(a.lat + t * (b.lat - a.lat)), static_cast<float>(a.lon + t * (b.lon - a.lon))};
        }
        case 3: return {any_vertex().lat, any_lon()};
        default: {
            const int side = static_cast<int>(step(random_));
            if (unit() < 0.5) return {side == 0 ? south_ : side == 1 ? north_ : any_lat(), side == 2 ? west_ : east_};
            return {side == 0 ? north_ : south_, side == 2 ? any_lon() : side == 1 ? west_ : east_};
        }
        }
    }

    const AreaPolygon& polygon_;
    std::mt19937 random_;
    std::uniform_int_distribution<int> step{0, 2};
    int kind_ = 0;
    float south_ = INFINITY, north_ = -INFINITY, west_ = INFINITY, east_ = -INFINITY;
};

}  // namespace test_support
