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
// Cells of the grid: this many per counted edge, and at least the number asked for, so that few
// cells hold any of a polygon's spanning edges; at most kMaxColumns across.
constexpr std::size_t kCellsPerEdge = 64;
constexpr std::size_t kMaxColumns = 1024;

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

BandedPolygon::BandedPolygon(const AreaPolygon& polygon, std::size_t least_cells) : count_(polygon.count()) {
    if (AllFinite(polygon.vertices)) {
        build(polygon, least_cells);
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

void BandedPolygon::build(const AreaPolygon& polygon, std::size_t least_cells) {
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
    std::vector<std::vector<Entry>> rows;
    for (std::size_t band = 0; band < bands; ++band) {
        store_band(band, others[band], spanning[band]);
        split_band(band, floor[band], top[band], others[band], spanning[band], rows);
    }
    choose_columns(rows, least_cells);
    store_cells(rows);
}

// Divides a band into rows at the latitudes of the vertices inside it, so that every edge counts
// either at every latitude of a row or at none, and the row's cells settle all of them. A band with
// more than kSplits such latitudes keeps one row for its spanning edges, and the others in groups.
void BandedPolygon::split_band(std::size_t index, float floor, float top, const std::vector<Entry>& others,
                               const std::vector<Entry>& spanning, std::vector<std::vector<Entry>>& rows) {
    Band& band = bands_[index];
    band.row = static_cast<std::uint32_t>(rows.size());
    std::fill(std::begin(band.split), std::end(band.split), INFINITY);
    std::vector<float> splits;
    for (const Entry& entry : others)
        for (const float lat : {entry.lo_lat, entry.hi_lat})
            if (lat >= floor && lat < top) splits.push_back(lat);
    std::sort(splits.begin(), splits.end());
    splits.erase(std::unique(splits.begin(), splits.end()), splits.end());
    if (splits.size() > static_cast<std::size_t>(kSplits)) {
        rows.push_back(spanning);
        return;
    }
    for (std::size_t k = 0; k <= splits.size(); ++k) {
        // The row holds the latitudes above the split below it, up to the split above it.
        const float low = k == 0 ? floor : std::nextafter(splits[k - 1], INFINITY);
        const float high = k == splits.size() ? top : splits[k];
        std::vector<Entry>& row = rows.emplace_back();
        for (const std::vector<Entry>* list : {&spanning, &others}) {
            for (const Entry& entry : *list) {
                if (!(entry.lo_lat < low && entry.hi_lat >= high)) continue;  // counted at none of its latitudes
                const Slope& s = slopes_[entry.edge];
                const double at_low = CrossingLongitude(s.lo_lat, s.lo_lon, s.slope, low);
                const double at_high = CrossingLongitude(s.lo_lat, s.lo_lon, s.slope, high);
                row.push_back({entry.lo_lat, entry.hi_lat, RoundedDown(std::min(at_low, at_high)),
                               RoundedUp(std::max(at_low, at_high)), entry.edge});
            }
        }
    }
    for (std::size_t k = 0; k < splits.size(); ++k) band.split[k] = splits[k];
    // Its edges are all in the rows now.
    groups_.resize(band.groups);
    group_edges_.resize(static_cast<std::size_t>(band.groups) * kLanes);
    band.group_count = 0;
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

// The column of a tested longitude. It never decreases as x grows (each step of the arithmetic
// keeps the order of its inputs), so every x of an edge's west..east lies in the columns from
// column_of(west) to column_of(east), and every x of a later column lies east of it.
int BandedPolygon::column_of(float x) const {
    float at = (x - west_) * column_scale_;
    at = at >= 0.0f ? at : 0.0f;  // also for a NaN
    const auto last = static_cast<float>(columns_ - 1);
    return static_cast<int>(at < last ? at : last);
}

// As many cells as kCellsPerEdge per edge, in columns as wide as the bands allow, fewer while the
// spanning edges' entries would exceed their allowance.
void BandedPolygon::choose_columns(const std::vector<std::vector<Entry>>& spanning, std::size_t least_cells) {
    std::size_t spanning_count = 0;
    for (const auto& band : spanning) spanning_count += band.size();
    const std::size_t cells = std::max({least_cells, kCellsPerEdge * slopes_.size(), std::size_t{1}});
    std::size_t columns = std::clamp<std::size_t>(cells / spanning.size(), 1, kMaxColumns);
    const float width = east_ - west_;
    if (spanning_count == 0 || !(width > 0.0f)) columns = 1;
    const std::size_t allowance = kEntriesPerEdge * slopes_.size() + cells;
    for (;; columns = (columns + 1) / 2) {
        columns_ = static_cast<int>(columns);
        column_scale_ = columns > 1 ? static_cast<float>(columns) / width : 0.0f;
        if (!std::isfinite(column_scale_)) {
            columns_ = 1;
            column_scale_ = 0.0f;
            return;
        }
        std::size_t entries = 0;
        for (const auto& band : spanning)
            for (const Entry& entry : band) entries += static_cast<std::size_t>(column_of(entry.east) - column_of(entry.west) + 1);
        if (columns == 1 || entries <= allowance) return;
    }
}

// Stores a band's edges that begin or end inside it, lane by lane in groups of kLanes (the last
// group filled up with lanes that count at no latitude), and all its edges once more when they
// fit one group.
void BandedPolygon::store_band(std::size_t index, const std::vector<Entry>& others, const std::vector<Entry>& spanning) {
    auto grouped = [&](const std::vector<Entry>& entries, std::size_t g, std::vector<std::uint32_t>* edges) {
        Group group;
        for (int lane = 0; lane < kLanes; ++lane) {
            const std::size_t i = g * kLanes + static_cast<std::size_t>(lane);
            const bool used = i < entries.size();
            group.lo_lat[lane] = used ? entries[i].lo_lat : kNoNumber;
            group.hi_lat[lane] = used ? entries[i].hi_lat : kNoNumber;
            group.west[lane] = used ? entries[i].west : kNoNumber;
            group.east[lane] = used ? entries[i].east : kNoNumber;
            if (edges) edges->push_back(used ? entries[i].edge : 0);
        }
        return group;
    };
    Band& band = bands_[index];
    band.groups = static_cast<std::uint32_t>(groups_.size());
    band.group_count = static_cast<std::uint32_t>((others.size() + kLanes - 1) / kLanes);
    for (std::uint32_t g = 0; g < band.group_count; ++g) groups_.push_back(grouped(others, g, &group_edges_));
    band.whole = -1;
    if (others.size() + spanning.size() <= static_cast<std::size_t>(kLanes)) {
        std::vector<Entry> all = others;
        all.insert(all.end(), spanning.begin(), spanning.end());
        band.whole = static_cast<std::int32_t>(whole_groups_.size());
        whole_groups_.push_back(grouped(all, 0, nullptr));
    }
}

// Lays each band's spanning edges out over its cells: an edge is listed in the cells its
// crossings reach into, and counts as west of every cell beyond them.
void BandedPolygon::store_cells(const std::vector<std::vector<Entry>>& spanning) {
    const auto columns = static_cast<std::size_t>(columns_);
    cells_.assign(spanning.size() * columns, Cell{0, 0});
    std::vector<std::uint32_t> counts(columns);
    std::vector<std::uint8_t> flips(columns + 1);
    for (std::size_t band = 0; band < spanning.size(); ++band) {
        std::fill(counts.begin(), counts.end(), 0u);
        std::fill(flips.begin(), flips.end(), std::uint8_t{0});
        for (const Entry& entry : spanning[band]) {
            const auto west = static_cast<std::size_t>(column_of(entry.west)), east = static_cast<std::size_t>(column_of(entry.east));
            for (std::size_t c = west; c <= east; ++c) ++counts[c];
            flips[east + 1] ^= 1;
        }
        Cell* const row = cells_.data() + band * columns;
        std::uint8_t odd = 0;
        for (std::size_t c = 0; c < columns; ++c) {
            odd ^= flips[c];
            row[c].first = static_cast<std::uint32_t>(near_.size());
            row[c].count_and_odd = counts[c] << 1 | odd;
            near_.resize(near_.size() + counts[c]);
            counts[c] = 0;  // now the number filled
        }
        for (const Entry& entry : spanning[band]) {
            const auto west = static_cast<std::size_t>(column_of(entry.west)), east = static_cast<std::size_t>(column_of(entry.east));
            for (std::size_t c = west; c <= east; ++c) near_[row[c].first + counts[c]++] = {entry.west, entry.east, entry.edge};
        }
    }
}

// Whether an odd number of a cell's listed edges cross west of x: those whose crossings lie wholly
// west of it, and of the others reaching x those whose computed crossing does.
bool BandedPolygon::near_odd(const Cell& cell, float Lat, float x) const {
    bool odd = false;
    const Near* const first = near_.data() + cell.first;
    for (const Near* e = first; e != first + (cell.count_and_odd >> 1); ++e) {
        // Few points lie within an edge's crossings, so only that is branched on.
        const bool past = x > e->east;
        if (!past && x >= e->west) {
            const Slope& s = slopes_[e->edge];
            odd ^= CrossingLongitude(s.lo_lat, s.lo_lon, s.slope, Lat) < x;
        } else {
            odd ^= past;
        }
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
    return b.whole >= 0 ? &whole_groups_[static_cast<std::size_t>(b.whole)] : nullptr;
}

bool BandedPolygon::band_holds(float Lat, float x) const {
    const Band& b = bands_[static_cast<std::size_t>(band_of(Lat))];
    const std::uint32_t row = b.row + (Lat > b.split[0]) + (Lat > b.split[1]) + (Lat > b.split[2]);
    const Cell& cell = cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column_of(x))];
    // Most points lie in a cell that no edge reaches.
    bool odd = cell.count_and_odd & 1;
    if (cell.count_and_odd > 1) odd ^= near_odd(cell, Lat, x);
    if (b.group_count) odd ^= grouped_odd(b, Lat, x);
    return odd;
}
