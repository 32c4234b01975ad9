// Points per second of the point test: the banded index beside the plain crossing test, for
// polygons of 4, 20, 80 and 999 vertices of every shape the agreement program checks, and points
// spread evenly over each polygon's envelope. ScreenOnStoredPoints runs the same points, as the
// inventory stores them, through the search's polygon screen, which branches on every answer: with
// points in random order that branch is mispredicted whenever the answer changes, which along a
// real track it seldom does. BandedTest also reports the index's bands, columns, entries and size
// (KB), and the entries listed in a point's cell on average (per_point). BuildIndex times building
// the index.
//
//   point_test_benchmark [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "magscan/geometry/banded_polygon.h"
#include "magscan/geometry/point_in_polygon.h"
#include "magscan/geometry/polygon_screen.h"
#include "tests/magscan/support/polygon_shapes.h"

namespace {

using test_support::Shape;

// Enough points that the loop streams through memory rather than replaying a few cached answers.
constexpr std::size_t kPoints = 1 << 16;

struct Points {
    std::vector<std::pair<float, float>> degrees;
    std::vector<std::pair<std::int32_t, std::int32_t>> stored;
};

// Points spread evenly over the polygon's envelope, as degrees and as the inventory stores them.
Points Spread(const AreaPolygon& polygon) {
    float south = INFINITY, north = -INFINITY, west = INFINITY, east = -INFINITY;
    for (const Vertex& v : polygon.vertices) {
        south = std::min(south, v.lat);
        north = std::max(north, v.lat);
        west = std::min(west, v.lon);
        east = std::max(east, v.lon);
    }
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    Points points;
    for (std::size_t i = 0; i < kPoints; ++i) {
        const auto lat = static_cast<std::int32_t>(std::lround((south + (north - south) * unit(random)) * 10000));
        const auto lon = static_cast<std::int32_t>(std::lround((west + (east - west) * unit(random)) * 10000));
        points.stored.emplace_back(lat, lon);
        points.degrees.emplace_back(StoredDegrees(lat), StoredDegrees(lon));
    }
    return points;
}

Shape ShapeOf(const benchmark::State& state) { return static_cast<Shape>(state.range(0)); }
int VerticesOf(const benchmark::State& state) { return static_cast<int>(state.range(1)); }

template <typename Test>
void Run(benchmark::State& state, const std::vector<std::pair<float, float>>& points, Test test) {
    std::size_t inside = 0;
    for (auto _ : state) {
        for (const auto& [lat, lon] : points) inside += test(lat, lon);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * points.size()));
    state.counters["inside"] = static_cast<double>(inside) / static_cast<double>(state.iterations() * points.size());
}

void PlainTest(benchmark::State& state) {
    const AreaPolygon polygon = test_support::MakePolygon(ShapeOf(state), VerticesOf(state));
    Run(state, Spread(polygon).degrees, [&](float lat, float lon) { return PointInPolygon(polygon, lat, lon); });
}

void BandedTest(benchmark::State& state) {
    const AreaPolygon polygon = test_support::MakePolygon(ShapeOf(state), VerticesOf(state));
    const BandedPolygon banded(polygon);
    state.counters["bands"] = banded.band_count();
    state.counters["columns"] = banded.column_count();
    state.counters["entries"] = banded.entry_count();
    state.counters["KB"] = static_cast<double>(banded.memory_bytes()) / 1024;
    const Points points = Spread(polygon);
    double entries = 0;
    for (const auto& [lat, lon] : points.degrees) entries += banded.cell_entries(lat, lon);
    state.counters["per_point"] = entries / static_cast<double>(points.degrees.size());
    Run(state, points.degrees, [&](float lat, float lon) { return banded.holds(lat, lon); });
}

void ScreenOnStoredPoints(benchmark::State& state) {
    const AreaPolygon polygon = test_support::MakePolygon(ShapeOf(state), VerticesOf(state));
    const PolygonScreen screen({polygon});
    const Points points = Spread(polygon);
    std::size_t inside = 0;
    for (auto _ : state) {
        for (const auto& [lat, lon] : points.stored) inside += screen.holds_stored(lat, lon);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * points.stored.size()));
}

// The time to build the index, which a search pays once per polygon before its walk.
void BuildIndex(benchmark::State& state) {
    const AreaPolygon polygon = test_support::MakePolygon(ShapeOf(state), VerticesOf(state));
    for (auto _ : state) {
        const BandedPolygon banded(polygon);
        benchmark::DoNotOptimize(banded.band_count());
    }
}

// Every shape of point_test_agreement: 0 ellipse, 1 spiky star, 2 spiral, 3 comb, 4 star across the
// date line, 5 tangled star.
void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"shape", "vertices"});
    for (Shape shape : {Shape::Convex, Shape::Concave, Shape::Spiral, Shape::Comb, Shape::AcrossDateLine, Shape::Tangled})
        for (int n : {4, 20, 80, 999}) b->Args({static_cast<std::int64_t>(shape), n});
}

}  // namespace

BENCHMARK(PlainTest)->Apply(Sizes);
BENCHMARK(BandedTest)->Apply(Sizes);
BENCHMARK(ScreenOnStoredPoints)->Apply(Sizes);
BENCHMARK(BuildIndex)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
