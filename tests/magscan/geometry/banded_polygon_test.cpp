#include "magscan/geometry/banded_polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "magscan/geometry/point_in_polygon.h"
#include "magscan/geometry/polygon_screen.h"
#include "tests/magscan/support/polygon_shapes.h"

using test_support::MakePolygon;
using test_support::PointSampler;
using test_support::Shape;

namespace {

struct ShapeCase {
    Shape shape;
    int vertices;
};

const ShapeCase kShapes[] = {
    {Shape::Convex, 3},          {Shape::Convex, 4},         {Shape::Convex, 20},   {Shape::Convex, 999},
    {Shape::Concave, 5},         {Shape::Concave, 80},       {Shape::Concave, 999}, {Shape::Spiral, 7},
    {Shape::Spiral, 60},         {Shape::Spiral, 999},       {Shape::Comb, 4},      {Shape::Comb, 23},
    {Shape::Comb, 999},          {Shape::AcrossDateLine, 3}, {Shape::AcrossDateLine, 20},
    {Shape::AcrossDateLine, 999}, {Shape::Tangled, 7},         {Shape::Tangled, 80},  {Shape::Tangled, 999},
};

// Points per shape: enough to meet every kind of delicate point many times, few enough for the
// sanitizer build. The benchmark folder's agreement run takes ten million per shape.
constexpr int kPoints = 20000;

std::string Where(const std::string& name, float lat, float lon) {
    std::ostringstream text;
    text << name << " at " << std::setprecision(9) << lat << ", " << lon;
    return text.str();
}

std::string NameOf(const ShapeCase& c) { return std::string(test_support::ShapeName(c.shape)) + " of " + std::to_string(c.vertices); }

// Compares the index with the plain test on the sampler's points and on every vertex; returns how
// many of the sampled points the plain test finds inside.
int ExpectAgreement(const AreaPolygon& polygon, const std::string& name, int points) {
    const BandedPolygon banded(polygon);
    PointSampler sampler(polygon, 11);
    int inside = 0;
    for (int i = 0; i < points; ++i) {
        const auto [lat, lon] = sampler.next();
        const bool expected = PointInPolygon(polygon, lat, lon), got = banded.holds(lat, lon);
        EXPECT_EQ(got, expected) << Where(name, lat, lon);
        if (got != expected) break;
        inside += expected;
    }
    for (const Vertex& v : polygon.vertices)
        EXPECT_EQ(banded.holds(v.lat, v.lon), PointInPolygon(polygon, v.lat, v.lon)) << Where(name, v.lat, v.lon);
    return inside;
}

// Eighteen edges from latitude 0 to 72 get 72 bands of one degree each, so the bands' floors are
// the whole degrees; eight teeth rise from latitude 10, where their edges are too many to check one
// by one and begin exactly on a band's floor.
AreaPolygon Saw() {
    AreaPolygon saw;
    saw.vertices.push_back({0, 0});
    for (int i = 0; i < 8; ++i) {
        saw.vertices.push_back({72, 2.0f * i + 0.5f});
        saw.vertices.push_back({10, 2.0f * i + 1});
    }
    saw.vertices.push_back({1, 16});
    return saw;
}

// Points where the grid's shortcuts are most delicate: every vertex and points along every edge,
// each also one step of single precision away on either axis, and a lattice over the envelope that
// falls into the spikes, the teeth and the cells around them.
std::vector<std::pair<float, float>> DelicatePoints(const AreaPolygon& polygon, int lattice) {
    std::vector<std::pair<float, float>> points;
    const std::size_t n = polygon.vertices.size();
    float south = INFINITY, north = -INFINITY, west = INFINITY, east = -INFINITY;
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& a = polygon.vertices[i];
        const Vertex& b = polygon.vertices[(i + 1) % n];
        south = std::min(south, a.lat);
        north = std::max(north, a.lat);
        west = std::min(west, a.lon);
        east = std::max(east, a.lon);
        for (const double t : {0.0, 1.0 / 3, 0.5, 0.999}) {
            const auto lat = static_cast<float>(a.lat + t * (static_cast<double>(b.lat) - a.lat));
            const auto lon = static_cast<float>(a.lon + t * (static_cast<double>(b.lon) - a.lon));
            points.emplace_back(lat, lon);
            for (const float step : {-INFINITY, INFINITY}) {
                points.emplace_back(std::nextafter(lat, step), lon);
                points.emplace_back(lat, std::nextafter(lon, step));
            }
        }
    }
    for (int i = 0; i <= lattice; ++i)
        for (int j = 0; j <= lattice; ++j)
            points.emplace_back(south + (north - south) * static_cast<float>(i) / static_cast<float>(lattice),
                                west + (east - west) * static_cast<float>(j) / static_cast<float>(lattice));
    return points;
}

AreaPolygon Polygon(std::vector<Vertex> vertices, bool wrapped = false) {
    AreaPolygon p;
    p.vertices = std::move(vertices);
    p.wrapped = wrapped;
    return p;
}

// Stairs climbing east, each step's tread rising too little to count, so that the crossings west
// of a point on a riser's latitudes do not pair up.
AreaPolygon Stairs(int steps) {
    AreaPolygon stairs;
    stairs.vertices.push_back({0, 0});
    for (int i = 0; i < steps; ++i) {
        const auto lat = static_cast<float>(i + 1);
        stairs.vertices.push_back({lat, 2.0f * static_cast<float>(i) + 0.5f});
        stairs.vertices.push_back({lat + 0.0004f, 2.0f * static_cast<float>(i) + 2});
    }
    stairs.vertices.push_back({0, 2.0f * static_cast<float>(steps)});
    return stairs;
}

}  // namespace

// Every layout the grid can take (little room, the default, much room) answers as the crossing
// test at the vertices, on the edges, one step beside them and in the spikes: where a spike's tip
// lies inside a band (its two edges cancel in the cells east of it), where a chain of edges ends
// beside one too flat to count (the cell lists the latitude at which its parity flips), where edges
// cross (a tangled star, a bow tie), along meridians and across the date line.
TEST(BandedPolygon, EveryLayoutAgreesOnVerticesEdgesAndSpikes) {
    const struct {
        const char* name;
        AreaPolygon polygon;
        int lattice;
    } cases[] = {
        {"spiky star of 80", MakePolygon(Shape::Concave, 80), 150},
        {"spiky star of 999", MakePolygon(Shape::Concave, 999), 100},
        {"comb of 41 with tops too flat to count", MakePolygon(Shape::Comb, 41), 150},
        {"comb of 999", MakePolygon(Shape::Comb, 999), 100},
        {"stairs whose treads are too flat to count", Stairs(12), 150},
        {"spikes pointing east and west inside one band", Polygon({{0, 0}, {0.1f, 5}, {0.2f, 0.5f}, {0.3f, 5}, {1, 5},
                                                                  {1, 10}, {0.6f, 10}, {0.5f, 4}, {0.4f, 10}, {0, 10}}), 150},
        {"a bow tie", Polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), 150},
        {"a tangled star of 80", MakePolygon(Shape::Tangled, 80), 150},
        {"a spiral of 999", MakePolygon(Shape::Spiral, 999), 100},
        {"a star across the date line", MakePolygon(Shape::AcrossDateLine, 80), 150},
    };
    for (const auto& c : cases) {
        const std::vector<std::pair<float, float>> points = DelicatePoints(c.polygon, c.lattice);
        for (const std::size_t least_cells : {std::size_t{2048}, BandedPolygon::kLeastCells, std::size_t{1} << 20}) {
            const BandedPolygon banded(c.polygon, least_cells);
            int inside = 0;
            for (const auto& [lat, lon] : points) {
                const bool expected = PointInPolygon(c.polygon, lat, lon);
                ASSERT_EQ(banded.holds(lat, lon), expected)
                    << Where(c.name, lat, lon) << " (" << banded.band_count() << " bands, " << banded.column_count() << " columns)";
                inside += expected;
            }
            EXPECT_GT(inside, 0) << c.name;
        }
    }
}

// The grid stays within its allowance however dense the edges: a few MB at 999 vertices, and
// much less when a criteria file of many polygons leaves each only a little room.
TEST(BandedPolygon, MemoryStaysBoundedAtManyVertices) {
    for (const Shape shape : {Shape::Convex, Shape::Concave, Shape::Spiral, Shape::Comb, Shape::AcrossDateLine, Shape::Tangled}) {
        const AreaPolygon polygon = MakePolygon(shape, 999);
        EXPECT_LE(BandedPolygon(polygon).memory_bytes(), std::size_t{3} << 20) << test_support::ShapeName(shape);
        EXPECT_LE(BandedPolygon(polygon, 2048).memory_bytes(), std::size_t{1} << 20) << test_support::ShapeName(shape);
    }
}

TEST(BandedPolygon, AgreesWithTheCrossingTestOnEveryShape) {
    for (const ShapeCase& c : kShapes) {
        const int inside = ExpectAgreement(MakePolygon(c.shape, c.vertices), NameOf(c), kPoints);
        // Both answers must be common among the points, or the agreement would say little.
        EXPECT_GT(inside, kPoints / 20) << NameOf(c);
        EXPECT_LT(inside, kPoints - kPoints / 20) << NameOf(c);
    }
}

TEST(BandedPolygon, AgreesOnPolygonsTheIndexCannotSimplyBand) {
    auto polygon = [](std::vector<Vertex> vertices, bool wrapped = false) {
        AreaPolygon p;
        p.vertices = std::move(vertices);
        p.wrapped = wrapped;
        return p;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        AreaPolygon polygon;
    } cases[] = {
        {"every edge level", polygon({{10, 0}, {10, 5}, {10, 9}})},
        {"every edge too flat to count", polygon({{10, 0}, {10.0004f, 5}, {10.0002f, 9}})},
        {"a sliver just tall enough, far from the equator", polygon({{80, 0}, {80.0006f, 0.5f}, {80, 1}})},
        {"a vertex that is no number", polygon({{10, 0}, {nan, 5}, {20, 5}, {20, 0}})},
        {"an infinite vertex", polygon({{10, 0}, {10, INFINITY}, {20, 5}})},
        {"vertices far off the globe", polygon({{-3e30f, -1e35f}, {2e36f, 7}, {1e-30f, 3e38f}})},
        {"a wrapped polygon with a negative longitude left in it", polygon({{10, 170}, {10, -175}, {20, 190}}, true)},
        {"two vertices", polygon({{10, 0}, {20, 5}})},
        {"a saw whose teeth stand on band floors", Saw()},
    };
    for (const auto& c : cases) ExpectAgreement(c.polygon, c.name, kPoints);

    const BandedPolygon none(AreaPolygon{});
    EXPECT_FALSE(none.holds(0, 0));
    EXPECT_FALSE(none.holds(nan, nan));
}

TEST(BandedPolygon, PointsThatAreNoNumbersOrInfiniteAreOutsideAsInTheCrossingTest) {
    const AreaPolygon polygon = MakePolygon(Shape::Comb, 41);  // its too-flat tops leave crossings unpaired
    const BandedPolygon banded(polygon);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float lats[] = {nan, INFINITY, -INFINITY, 32, 34, 34.0004f, 33.99f};
    const float lons[] = {nan, INFINITY, -INFINITY, -30, 1000};
    for (float lat : lats)
        for (float lon : lons)
            EXPECT_EQ(banded.holds(lat, lon), PointInPolygon(polygon, lat, lon)) << Where("comb", lat, lon);
}

// A box answered at once gets the answer of every point in it; boxes of every size around points
// of every delicate kind, and the screen of two polygons together.
TEST(PolygonScreen, BoxesAnsweredAtOnceGetTheAnswerOfEachPoint) {
    std::mt19937 random(11);
    int settled[2] = {0, 0};  // boxes answered outside and inside, over every shape
    for (const ShapeCase& c : kShapes) {
        const std::vector<AreaPolygon> polygons = {MakePolygon(c.shape, c.vertices),
                                                   MakePolygon(Shape::Convex, 20, 3)};
        for (std::size_t count : {std::size_t{1}, std::size_t{2}}) {
            const PolygonScreen screen(std::vector<AreaPolygon>(polygons.begin(), polygons.begin() + count));
            PointSampler sampler(polygons[0], 13);
            for (int i = 0; i < kPoints / 20; ++i) {
                const auto [lat, lon] = sampler.next_stored();
                const std::int32_t size = std::uniform_int_distribution<std::int32_t>(0, 1 << (i % 18))(random);
                const std::int32_t south = lat - size / 2, north = south + size, west = lon - size / 3, east = west + size;
                const std::optional<bool> all = screen.holds_stored_box(south, north, west, east);
                if (!all) continue;
                ++settled[*all];
                std::uniform_int_distribution<std::int32_t> along_lat(south, north), along_lon(west, east);
                for (int k = 0; k < 40; ++k) {
                    // The corners first, then points anywhere in the box.
                    const std::int32_t la = k < 4 ? (k & 1 ? north : south) : along_lat(random);
                    const std::int32_t lo = k < 4 ? (k & 2 ? east : west) : along_lon(random);
                    ASSERT_EQ(screen.holds_stored(la, lo), *all)
                        << NameOf(c) << " box " << south << ".." << north << ", " << west << ".." << east << " at " << la
                        << ", " << lo;
                }
            }
        }
    }
    // Many-edged bands are left to the points; simpler shapes settle boxes both ways.
    EXPECT_GT(settled[0], 1000);
    EXPECT_GT(settled[1], 1000);
}

TEST(PolygonScreen, StoredPointsGetTheAnswerOfTheirDegrees) {
    for (const ShapeCase& c : kShapes) {
        const AreaPolygon polygon = MakePolygon(c.shape, c.vertices);
        const PolygonScreen screen({polygon});
        PointSampler sampler(polygon, 5);
        for (int i = 0; i < kPoints; ++i) {
            const auto [lat, lon] = sampler.next_stored();
            const bool expected = PointInPolygon(polygon, StoredDegrees(lat), StoredDegrees(lon));
            ASSERT_EQ(screen.holds_stored(lat, lon), expected) << NameOf(c) << " at stored " << lat << ", " << lon;
        }
    }
    // Every stored latitude of small polygons, so that each band's first and last stored values
    // (where the bands' own stored limits take over from their degrees) are all tried.
    const std::vector<AreaPolygon> small = {{{{10, 20}, {10.3f, 20.5f}, {10.6f, 20}, {10.3f, 19.5f}}, false},
                                            {{{-5, 179.8f}, {-4.6f, 180.2f}, {-4.2f, 179.9f}}, true}};
    for (const AreaPolygon& polygon : small) {
        const PolygonScreen screen({polygon});
        const float west = polygon.wrapped ? 179.75f : 19.45f;
        for (std::int32_t lat = static_cast<std::int32_t>(polygon.vertices[0].lat * 10000) - 2;
             lat <= static_cast<std::int32_t>(polygon.vertices[2].lat * 10000) + 2; ++lat)
            for (int step = 0; step <= 24; ++step) {
                // Stored longitudes across the polygon, on both sides of 180 degrees.
                std::int32_t lon = static_cast<std::int32_t>(std::lround((west + step * 0.05f) * 10000));
                if (lon > 1800000) lon -= 3600000;
                ASSERT_EQ(screen.holds_stored(lat, lon), PointInPolygon(polygon, StoredDegrees(lat), StoredDegrees(lon)))
                    << "stored " << lat << ", " << lon;
            }
    }
    // The stored values at the ends of their range, against polygons reaching the ends of the globe.
    const std::vector<AreaPolygon> wide = {MakePolygon(Shape::AcrossDateLine, 9),
                                           {{{-90, -180}, {90, -180}, {90, 180}, {-90, 180}}, false},
                                           {{{-90, 0}, {90, 0}, {90, 360}, {-90, 360}}, true}};
    const std::int32_t ends[] = {std::numeric_limits<std::int32_t>::min(), -1800001, -1800000, -1, 0, 1,
                                 1800000, 1800001, 3600000, std::numeric_limits<std::int32_t>::max()};
    for (const AreaPolygon& polygon : wide) {
        const PolygonScreen screen({polygon});
        for (std::int32_t lat : ends)
            for (std::int32_t lon : ends)
                EXPECT_EQ(screen.holds_stored(lat, lon), PointInPolygon(polygon, StoredDegrees(lat), StoredDegrees(lon)))
                    << "stored " << lat << ", " << lon;
    }
}
