#include "magscan/geometry/banded_polygon.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "magscan/geometry/point_in_polygon.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#endif

namespace {

// Bands per counted edge: in thin bands few edges begin or end, and an edge's crossings span
// little longitude, so few points come near enough to need one computed.
constexpr std::size_t kBandsPerEdge = 4;
// Even a triangle gets this many bands.
constexpr std::size_t kMinBands = 64;
// Band entries allowed per counted edge. Edges that span many bands (a comb's teeth, a star's
// spikes) fill every band; then fewer bands cost little more per point and far less memory.
constexpr std::size_t kEntriesPerEdge = 64;

constexpr float kNoNumber = std::numeric_limits<float>::quiet_NaN();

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

// How many of the n ascending values (n at least 1) lie below x.
std::uint32_t CountBelow(const float* ascending, std::uint32_t n, float x) {
    const float* base = ascending;
    while (n > 1) {
        const std::uint32_t half = n / 2;
        base = base[half] < x ? base + half : base;
        n -= half;
    }
    return static_cast<std::uint32_t>(base - ascending) + (*base < x);
}

static_assert(BandedPolygon::kLanes == 4, "the lane helpers below compare four lanes at once");

// Bits set in each four-bit mask.
constexpr std::uint8_t kLaneCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// Four lanes compared at once, one bit per lane in the results.
namespace lanes {

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)

// Of the lanes that count at Lat, those lying wholly west of x; `near` gets those whose west..east
// holds x.
unsigned CountingWestOf(const float* lo_lat, const float* hi_lat, const float* west, const float* east, float Lat,
                        float x, unsigned& near) {
    const __m128 lat = _mm_set1_ps(Lat), at = _mm_set1_ps(x);
    const __m128 counts = _mm_and_ps(_mm_cmplt_ps(_mm_loadu_ps(lo_lat), lat), _mm_cmple_ps(lat, _mm_loadu_ps(hi_lat)));
    const __m128 past = _mm_cmpgt_ps(at, _mm_loadu_ps(east));
    near = static_cast<unsigned>(_mm_movemask_ps(_mm_andnot_ps(past, _mm_and_ps(counts, _mm_cmpge_ps(at, _mm_loadu_ps(west))))));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(counts, past)));
}

#else

unsigned CountingWestOf(const float* lo_lat, const float* hi_lat, const float* west, const float* east, float Lat,
                        float x, unsigned& near) {
    unsigned mask = 0;
    near = 0;
    for (int lane = 0; lane < 4; ++lane) {
        const bool counts = lo_lat[lane] < Lat && Lat <= hi_lat[lane];
        mask |= static_cast<unsigned>(counts && x > east[lane]) << lane;
        near |= static_cast<unsigned>(counts && x >= west[lane] && !(x > east[lane])) << lane;
    }
    return mask;
}

#endif

}  // namespace lanes

}  // namespace

// An edge the test counts at some latitude, from its lower end to its upper end.
struct BandedPolygon::Edge {
    Vertex lo, hi;
    double slope;
};

// An edge in one band, with the longitudes of its crossings there.
struct BandedPolygon::Entry {
    float lo_lat, hi_lat;
    float west, east;
    std::uint32_t edge;  // its place in slopes_
};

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
    return std::min(band, last_band_);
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
    if (edges.empty()) return;  // no latitude counts any edge: the envelope stays empty

    min_lat_ = INFINITY;
    max_lat_ = -INFINITY;
    for (const Edge& edge : edges) {
        min_lat_ = std::min(min_lat_, edge.lo.lat);
        max_lat_ = std::max(max_lat_, edge.hi.lat);
    }
    choose_bands(edges);
    const auto bands = static_cast<std::size_t>(band_count());

    // The latitudes each band holds: from its floor, its first float, to the float below the next
    // band's floor (the highest latitude for the last band).
    std::vector<float> floor(bands + 1), top(bands);
    floor[0] = min_lat_;
    for (std::size_t band = 1; band < bands; ++band)
        floor[band] = FirstFloat(min_lat_, max_lat_, [&](float lat) { return band_of(lat) >= static_cast<int>(band); });
    for (std::size_t band = 0; band + 1 < bands; ++band) top[band] = std::nextafter(floor[band + 1], -INFINITY);
    top[bands - 1] = max_lat_;

    std::vector<std::vector<Entry>> spanning(bands), others(bands);
    west_ = INFINITY;
    east_ = -INFINITY;
    slopes_.reserve(edges.size());
    for (const Edge& edge : edges) {
        const auto index = static_cast<std::uint32_t>(slopes_.size());
        slopes_.push_back({edge.lo.lat, edge.lo.lon, edge.slope});
        for (auto band = static_cast<std::size_t>(band_of(edge.lo.lat)); band <= static_cast<std::size_t>(band_of(edge.hi.lat)); ++band) {
            // The latitudes at which the edge can count in this band. Its computed crossing moves
            // with the latitude in one direction only (every step of the arithmetic keeps the order
            // of its inputs), so the crossings at the two ends bound all the others.
            const float low = std::max(edge.lo.lat, floor[band]);
            const float high = std::min(edge.hi.lat, top[band]);
            const double at_low = CrossingLongitude(edge.lo.lat, edge.lo.lon, edge.slope, low);
            const double at_high = CrossingLongitude(edge.lo.lat, edge.lo.lon, edge.slope, high);
            const Entry entry{edge.lo.lat, edge.hi.lat, RoundedDown(std::min(at_low, at_high)),
                              RoundedUp(std::max(at_low, at_high)), index};
            // Counted at every latitude of the band: lower end below it, upper end at or above its top.
            const bool spans = edge.lo.lat < floor[band] && edge.hi.lat >= top[band];
            (spans ? spanning : others)[band].push_back(entry);
            west_ = std::min(west_, entry.west);
            east_ = std::max(east_, entry.east);
        }
    }
    for (std::size_t band = 0; band < bands; ++band) store_band(band, spanning[band], others[band]);
}

// As many bands as kBandsPerEdge per edge, fewer while the entries would exceed their allowance.
void BandedPolygon::choose_bands(const std::vector<Edge>& edges) {
    band_base_ = min_lat_;
    const float height = max_lat_ - min_lat_;  // at least the flat-edge limit, so the scale is finite
    const std::size_t allowance = kEntriesPerEdge * edges.size() + kLanes * kMinBands;
    for (std::size_t bands = std::max(kBandsPerEdge * edges.size(), kMinBands);; bands = (bands + 1) / 2) {
        band_scale_ = static_cast<float>(bands) / height;
        bands_.assign(bands, {});
        last_band_ = static_cast<int>(bands) - 1;
        std::size_t entries = 0;
        for (const Edge& edge : edges) entries += static_cast<std::size_t>(band_of(edge.hi.lat) - band_of(edge.lo.lat) + 1);
        if (bands == 1 || entries <= allowance) return;
    }
}

// Stores a band's edges. Up to kFewSpans spanning edges join the others, which are checked lane by
// lane in groups of kLanes (the last group filled up with lanes that count at no latitude); more are
// kept apart in the order of their east ends.
void BandedPolygon::store_band(std::size_t index, std::vector<Entry>& spanning, std::vector<Entry>& others) {
    Band& band = bands_[index];
    if (spanning.size() <= kFewSpans) {
        others.insert(others.end(), spanning.begin(), spanning.end());
        spanning.clear();
    }
    std::sort(spanning.begin(), spanning.end(), [](const Entry& a, const Entry& b) { return a.east < b.east; });
    band.spans = static_cast<std::uint32_t>(span_east_.size());
    band.span_count = static_cast<std::uint32_t>(spanning.size());
    for (const Entry& entry : spanning) {
        span_east_.push_back(entry.east);
        span_west_.push_back(entry.west);
        span_edges_.push_back(entry.edge);
    }
    span_west_onward_.resize(span_east_.size());
    float least = INFINITY;
    for (std::size_t i = spanning.size(); i-- > 0;) {
        least = std::min(least, spanning[i].west);
        span_west_onward_[band.spans + i] = least;
    }

    band.groups = static_cast<std::uint32_t>(groups_.size());
    band.group_count = static_cast<std::uint32_t>(std::max<std::size_t>(1, (others.size() + kLanes - 1) / kLanes));
    for (std::uint32_t g = 0; g < band.group_count; ++g) {
        Group group;
        for (int lane = 0; lane < kLanes; ++lane) {
            const std::size_t i = g * kLanes + static_cast<std::size_t>(lane);
            const bool used = i < others.size();
            group.lo_lat[lane] = used ? others[i].lo_lat : kNoNumber;
            group.hi_lat[lane] = used ? others[i].hi_lat : kNoNumber;
            group.west[lane] = used ? others[i].west : kNoNumber;
            group.east[lane] = used ? others[i].east : kNoNumber;
            group_edges_.push_back(used ? others[i].edge : 0);
        }
        groups_.push_back(group);
    }
}

// Whether an odd number of the band's sorted spanning edges cross west of x: all those whose
// crossings lie wholly west of it, and of the next ones those whose computed crossing does.
bool BandedPolygon::spanning_odd(const Band& band, float Lat, float x) const {
    if (band.span_count == 0) return false;
    std::uint32_t i = band.spans + CountBelow(span_east_.data() + band.spans, band.span_count, x);
    bool odd = (i - band.spans) & 1;
    const std::uint32_t end = band.spans + band.span_count;
    for (; i != end && span_west_onward_[i] <= x; ++i) {
        const Slope& s = slopes_[span_edges_[i]];
        if (span_west_[i] <= x && CrossingLongitude(s.lo_lat, s.lo_lon, s.slope, Lat) < x) odd = !odd;
    }
    return odd;
}

// The same for the band's grouped edges, each of which may count at only some of its latitudes.
bool BandedPolygon::grouped_odd(const Band& band, float Lat, float x) const {
    const Group* const first = groups_.data() + band.groups;
    const Group* const last = first + band.group_count;
    unsigned east_of = 0, near = 0;
    for (const Group* g = first; g != last; ++g) {
        unsigned group_near = 0;
        east_of ^= lanes::CountingWestOf(g->lo_lat, g->hi_lat, g->west, g->east, Lat, x, group_near);
        near |= group_near;
    }
    if (!near) return kLaneCount[east_of] & 1;
    bool odd = false;
    for (const Group* g = first; g != last; ++g) {
        for (int lane = 0; lane < kLanes; ++lane) {
            if (!(g->lo_lat[lane] < Lat && Lat <= g->hi_lat[lane]) || x < g->west[lane]) continue;
            const Slope& s = slopes_[group_edges_[static_cast<std::size_t>(g - groups_.data()) * kLanes + static_cast<std::size_t>(lane)]];
            if (x > g->east[lane] || CrossingLongitude(s.lo_lat, s.lo_lon, s.slope, Lat) < x) odd = !odd;
        }
    }
    return odd;
}

bool BandedPolygon::holds(float Lat, float Lon) const {
    if (!(Lat > min_lat_ && Lat <= max_lat_)) return false;
    if (!unindexed_.empty()) return PointInPolygon(count_, unindexed_.data(), Lat, Lon);
    const float x = TestedLongitude(count_, Lon);
    // West of every crossing none lies left of the point; east of all of them every counted edge
    // does, and those pair up unless a skipped edge spans the latitude.
    if (!(x >= west_)) return false;
    if (even_crossings_ && x > east_) return false;
    return band_holds(Lat, x);
}

bool BandedPolygon::holds_enveloped(float Lat, float Lon) const {
    if (!unindexed_.empty()) return PointInPolygon(count_, unindexed_.data(), Lat, Lon);
    return band_holds(Lat, TestedLongitude(count_, Lon));
}

const BandedPolygon::Group* BandedPolygon::only_group(int band) const {
    const Band& b = bands_[static_cast<std::size_t>(band)];
    return b.group_count == 1 && b.span_count == 0 ? &groups_[b.groups] : nullptr;
}

bool BandedPolygon::band_holds(float Lat, float x) const {
    const Band& band = bands_[static_cast<std::size_t>(band_of(Lat))];
    // Most bands hold a single group and no sorted edges, and most points come near no edge.
    const Group& group = groups_[band.groups];
    unsigned near = 0;
    const unsigned east_of = lanes::CountingWestOf(group.lo_lat, group.hi_lat, group.west, group.east, Lat, x, near);
    if (band.group_count == 1 && band.span_count == 0 && near == 0) return kLaneCount[east_of] & 1;
    return grouped_odd(band, Lat, x) != spanning_odd(band, Lat, x);
}
