// Compares the banded point test with the plain crossing test on many points per polygon: every
// shape of the test polygons (convex, concave, spiral, comb, across the date line, tangled) at 3 or 4, 20,
// 80 and 999 vertices, each vertex, and POINTS sampled points of every delicate kind (anywhere in
// and around the envelope, on and beside vertices, on edges, level with vertices, on the
// envelope's border), as degrees and again as stored points through the search's screen, and boxes
// of stored points around them that the screen answers at once.
//
//   point_test_agreement [POINTS]      (default 10000000 per polygon)
//
// Prints one line per polygon and ends with status 1 on the first disagreement.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "magscan/geometry/banded_polygon.h"
#include "magscan/geometry/point_in_polygon.h"
#include "magscan/geometry/polygon_screen.h"
#include "tests/magscan/support/polygon_shapes.h"

namespace {

using test_support::Shape;

bool Agrees(Shape shape, int vertices, long long points) {
    const AreaPolygon polygon = test_support::MakePolygon(shape, vertices);
    const BandedPolygon banded(polygon);
    const PolygonScreen screen({polygon});
    const auto start = std::chrono::steady_clock::now();
    long long inside = 0;
    for (const Vertex& v : polygon.vertices) {
        if (banded.holds(v.lat, v.lon) != PointInPolygon(polygon, v.lat, v.lon)) {
            std::printf("DISAGREE %s of %d at vertex %.9g, %.9g\n", test_support::ShapeName(shape), vertices, v.lat, v.lon);
            return false;
        }
    }
    test_support::PointSampler sampler(polygon, 2026);
    for (long long i = 0; i < points; ++i) {
        const auto [lat, lon] = sampler.next();
        const bool expected = PointInPolygon(polygon, lat, lon);
        if (banded.holds(lat, lon) != expected) {
            std::printf("DISAGREE %s of %d at %.9g, %.9g\n", test_support::ShapeName(shape), vertices, lat, lon);
            return false;
        }
        inside += expected;
    }
    test_support::PointSampler stored_sampler(polygon, 2027);
    for (long long i = 0; i < points; ++i) {
        const auto [lat, lon] = stored_sampler.next_stored();
        if (screen.holds_stored(lat, lon) != PointInPolygon(polygon, StoredDegrees(lat), StoredDegrees(lon))) {
            std::printf("DISAGREE %s of %d at stored %d, %d\n", test_support::ShapeName(shape), vertices, lat, lon);
            return false;
        }
    }
    // Boxes of every size around stored points: a box answered at once must get each point's answer.
    test_support::PointSampler box_sampler(polygon, 2028);
    std::mt19937 random(2029);
    long long boxed = 0;
    for (long long i = 0; boxed < points; ++i) {
        const auto [lat, lon] = box_sampler.next_stored();
        const std::int32_t size = std::uniform_int_distribution<std::int32_t>(0, 1 << (i % 18))(random);
        const std::int32_t south = lat - size / 2, north = south + size, west = lon - size / 3, east = west + size;
        const std::optional<bool> all = screen.holds_stored_box(south, north, west, east);
        if (!all) {
            ++boxed;
            continue;
        }
        std::uniform_int_distribution<std::int32_t> along_lat(south, north), along_lon(west, east);
        for (int k = 0; k < 40; ++k, ++boxed) {
            const std::int32_t la = k < 4 ? (k & 1 ? north : south) : along_lat(random);
            const std::int32_t lo = k < 4 ? (k & 2 ? east : west) : along_lon(random);
            if (screen.holds_stored(la, lo) != *all) {
                std::printf("DISAGREE %s of %d in box %d..%d, %d..%d at stored %d, %d\n", test_support::ShapeName(shape),
                            vertices, south, north, west, east, la, lo);
                return false;
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-22s %4d vertices, %3d bands, %5d entries: %lld points, %lld stored points and %lld in boxes "
                "agree (%.1f %% inside), %.1f s\n",
                test_support::ShapeName(shape), vertices, banded.band_count(), banded.entry_count(), points, points, points,
                100.0 * static_cast<double>(inside) / static_cast<double>(points), seconds);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string(argv[1]).starts_with("-"))) {
        std::fprintf(stderr, "usage: point_test_agreement [POINTS]   (points per polygon, default 10000000)\n");
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    const long long points = argc == 2 ? std::atoll(argv[1]) : 10000000;
    for (Shape shape : {Shape::Convex, Shape::Concave, Shape::Spiral, Shape::Comb, Shape::AcrossDateLine, Shape::Tangled})
        for (int vertices : {shape == Shape::Comb ? 4 : 3, 20, 80, 999})
            if (!Agrees(shape, vertices, points)) return 1;
    std::printf("all agree\n");
    return 0;
}
