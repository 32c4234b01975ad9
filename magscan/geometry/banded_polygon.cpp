#include "magscan/geometry/banded_polygon.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "magscan/geometry/point_in_polygon.h"

namespace {

// Band entries allowed per counted edge. More bands put fewer edges in each, until edges that span
// many bands (a comb's teeth, a spiral's arms) fill every band anyway; then fewer bands cost no
// more per point and far less memory.
constexpr std::size_t kEntriesPerEdge = 16;
// Even a triangle gets this many bands: in thin bands an edge's crossings span little longitude,
// so few points come near enough to need one computed.
constexpr std::size_t kMinBands = 64;

// An edge the test counts at some latitude, from its lower end to its upper end.
struct Edge {
    Vertex lo, hi;
    double slope;
};

// Single-precision numbers in their order as whole numbers, so that every float between two others
// can be searched by halving.
std::int64_t OrderKey(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const auto magnitude = static_cast<std::int64_t>(bits & 0x7fffffffu);
    return (bits & 0x80000000u) ? -magnitude : magnitude;
}

float FromOrderKey(std::int64_t key) {
    const auto magnitude = static_cast<std::uint32_t>(key < 0 ? -key : key);
    return std::bit_cast<float>(key < 0 ? (magnitude | 0x80000000u) : magnitude);
}

// The smallest float in [low, high] at which `reached` holds, where `reached` never goes from true
// back to false and holds at `high`.
template <typename Predicate>
float FirstFloat(float low, float high, Predicate reached) {
    std::int64_t lo = OrderKey(low), hi = OrderKey(high);
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (reached(FromOrderKey(mid))) hi = mid;
        else lo = mid + 1;
    }
    return FromOrderKey(lo);
}

float RoundedDown(double value) {
    float f = static_cast<float>(value);
    if (static_cast<double>(f) > value) f = std::nextafter(f, -INFINITY);
    return f;
}

float RoundedUp(double value) {
    float f = static_cast<float>(value);
    if (static_cast<double>(f) < value) f = std::nextafter(f, INFINITY);
    return f;
}

bool AllFinite(const std::vector<Vertex>& vertices) {
    return std::all_of(vertices.begin(), vertices.end(),
                       [](const Vertex& v) { return std::isfinite(v.lat) && std::isfinite(v.lon); });
}

}  // namespace

BandedPolygon::BandedPolygon(const AreaPolygon& polygon) : count_(polygon.count()) {
    if (AllFinite(polygon.vertices)) {
        build(polygon);
        return;
    }
    unindexed_ = polygon.vertices;
    min_lat_ = west_ = -INFINITY;
    max_lat_ = east_ = INFINITY;
    even_crossings_ = false;
}

// The band of a latitude in (min_lat_, max_lat_]: rounding can only keep or raise the band of a
// higher latitude, so an edge that counts at Lat lies in every band from its lower end's to its
// upper end's, and band_of(Lat) is one of them.
int BandedPolygon::band_of(float Lat) const {
    const int band = static_cast<int>((Lat - band_base_) * band_scale_);
    return std::min(band, band_count() - 1);
}

void BandedPolygon::build(const AreaPolygon& polygon) {
    const std::vector<Vertex>& vertices = polygon.vertices;
    const std::size_t n = vertices.size();
    std::vector<Edge> edges;
    edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& previous = vertices[(i + n - 1) % n];
        const Vertex& current = vertices[i];
        if (TooFlatToCross(previous.lat, current.lat)) {
            // Ends on either side of a latitude: the crossings there no longer pair up.
            if (previous.lat != current.lat) even_crossings_ = false;
            continue;
        }
        const Vertex& lo = previous.lat < current.lat ? previous : current;
        const Vertex& hi = previous.lat < current.lat ? current : previous;
        edges.push_back({lo, hi, hi.lon == lo.lon ? INFINITY : EdgeSlope(lo, hi)});
    }
    band_starts_ = {0, 0};
    if (edges.empty()) return;  // no latitude counts any edge: the envelope stays empty

    min_lat_ = INFINITY;
    max_lat_ = -INFINITY;
    for (const Edge& edge : edges) {
        min_lat_ = std::min(min_lat_, edge.lo.lat);
        max_lat_ = std::max(max_lat_, edge.hi.lat);
    }
    band_base_ = min_lat_;
    const float height = max_lat_ - min_lat_;  // at least the flat-edge limit, so the scale is finite

    // As many bands as twice the edges, fewer while the entries would exceed their allowance.
    std::vector<std::size_t> band_sizes;
    const std::size_t allowance = kEntriesPerEdge * edges.size() + 4 * kMinBands;
    for (std::size_t bands = std::max(2 * edges.size(), kMinBands);; bands = (bands + 1) / 2) {
        band_scale_ = static_cast<float>(bands) / height;
        band_starts_.assign(bands + 1, 0);
        band_sizes.assign(bands, 0);
        std::size_t entries = 0;
        for (const Edge& edge : edges) {
            const int first = band_of(edge.lo.lat), last = band_of(edge.hi.lat);
            for (int band = first; band <= last; ++band) ++band_sizes[static_cast<std::size_t>(band)];
            entries += static_cast<std::size_t>(last - first + 1);
        }
        if (bands == 1 || entries <= allowance) break;
    }
    const int bands = band_count();

    // The latitudes each band holds: from the first float of the band to the one before the next's.
    std::vector<float> band_floor(static_cast<std::size_t>(bands) + 1);
    band_floor[0] = min_lat_;
    for (int band = 1; band < bands; ++band)
        band_floor[static_cast<std::size_t>(band)] =
            FirstFloat(min_lat_, max_lat_, [&](float lat) { return band_of(lat) >= band; });
    band_floor[static_cast<std::size_t>(bands)] = INFINITY;

    for (int band = 0; band < bands; ++band)
        band_starts_[static_cast<std::size_t>(band) + 1] = band_starts_[static_cast<std::size_t>(band)] +
                                                           static_cast<std::uint32_t>(band_sizes[static_cast<std::size_t>(band)]);
    reach_.resize(band_starts_.back());
    slopes_.resize(band_starts_.back());
    std::vector<std::uint32_t> filled(band_starts_.begin(), band_starts_.end() - 1);
    west_ = INFINITY;
    east_ = -INFINITY;
    for (const Edge& edge : edges) {
        for (int band = band_of(edge.lo.lat); band <= band_of(edge.hi.lat); ++band) {
            const auto k = static_cast<std::size_t>(band);
            // The latitudes at which the edge can count in this band. Its computed crossing moves
            // with the latitude in one direction only (every step of the arithmetic keeps the order
            // of its inputs), so the crossings at the two ends bound all the others.
            const float low = std::max(edge.lo.lat, band_floor[k]);
            const float high = std::min(edge.hi.lat, std::nextafter(band_floor[k + 1], -INFINITY));
            const double at_low = CrossingLongitude(edge.lo.lat, edge.lo.lon, edge.slope, low);
            const double at_high = CrossingLongitude(edge.lo.lat, edge.lo.lon, edge.slope, high);
            const Reach reach{edge.lo.lat, edge.hi.lat, RoundedDown(std::min(at_low, at_high)),
                              RoundedUp(std::max(at_low, at_high))};
            const std::uint32_t slot = filled[k]++;
            reach_[slot] = reach;
            slopes_[slot] = {edge.lo.lat, edge.lo.lon, edge.slope};
            west_ = std::min(west_, reach.west);
            east_ = std::max(east_, reach.east);
        }
    }
}

bool BandedPolygon::holds(float Lat, float Lon) const {
    if (!unindexed_.empty()) return PointInPolygon(count_, unindexed_.data(), Lat, Lon);
    if (!(Lat > min_lat_ && Lat <= max_lat_)) return false;
    const float x = TestedLongitude(count_, Lon);
    // West of every crossing none lies left of the point; east of all of them every counted edge
    // does, and those pair up unless a skipped edge spans the latitude.
    if (!(x >= west_)) return false;
    if (even_crossings_ && x > east_) return false;
    return crossings_in_band(band_of(Lat), Lat, x);
}

// Whether an odd number of the band's edges that count at Lat cross it west of x.
bool BandedPolygon::crossings_in_band(int band, float Lat, float x) const {
    const std::uint32_t begin = band_starts_[static_cast<std::size_t>(band)];
    const std::uint32_t end = band_starts_[static_cast<std::size_t>(band) + 1];
    bool odd = false, near = false;
    for (std::uint32_t i = begin; i != end; ++i) {
        const Reach& r = reach_[i];
        const bool counts = (r.lo_lat < Lat) & (Lat <= r.hi_lat);
        odd ^= counts & (x > r.east);
        near |= counts & (x >= r.west) & (x <= r.east);
    }
    if (!near) return odd;
    odd = false;
    for (std::uint32_t i = begin; i != end; ++i) {
        const Reach& r = reach_[i];
        if (!(r.lo_lat < Lat && Lat <= r.hi_lat) || x < r.west) continue;
        const Slope& s = slopes_[i];
        if (x > r.east || CrossingLongitude(s.lo_lat, s.lo_lon, s.slope, Lat) < x) odd = !odd;
    }
    return odd;
}
