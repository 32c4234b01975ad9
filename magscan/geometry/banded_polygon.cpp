#include "magscan/geometry/banded_polygon.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define BANDED_POLYGON_SSE2 1
#endif

#include "magscan/geometry/point_in_polygon.h"


namespace {

// The grid's memory allowance: the room of the least cells asked for, and this much per counted
// edge (2 MB at 999 edges), less when the least cells are fewer (a criteria file of many polygons
// shares them out), but never under kLeastBytesPerEdge.
constexpr std::size_t kBytesPerEdge = 2048;
constexpr std::size_t kLeastBytesPerEdge = 512;
// Bands and columns are tried in powers of two between these.
constexpr std::size_t kMinBands = 64;
constexpr std::size_t kMaxBands = std::size_t{1} << 14;
constexpr std::size_t kMaxColumns = 4096;
// What a cell takes in the least allowance, and what the index takes for each cell, each listed
// cell (its record), each lane of a crowded cell (its list, with the length and the filling) and
// each band (a band also in the stored-box bands built on the index).
constexpr double kLeastCellBytes = 8;
constexpr double kCellBytes = 24.0 / 64, kListedBytes = 4, kCrowdedLaneBytes = 2, kCrowdedCellBytes = 5, kBandBytes = 128;
// Of the layouts within the allowance, the smallest one whose cost for a point (one for a cell
// that lists any lanes, one more for a crowded cell and a quarter for each of its lanes) is no
// more than this beyond the least any layout reaches (absolute, and in proportion): a finer grid
// that hardly saves a point any work only costs the cache. A layout's memory adds to its cost too:
// every megabyte weighs as an eighth of a listed cell per point, since a point's cell is the more
// often out of the cache.
constexpr double kBytesPerCost = 8 << 20;
constexpr double kSlack = 0.05, kSlackRatio = 0.1;
// The share of listed cells from which every point reads its cell's record: below it, a branch
// on whether the cell lists anything costs less than the record's lanes, measured on the spiky
// and tangled stars.
constexpr double kBranchFreeShare = 0.375;

constexpr float kNoNumber = std::numeric_limits<float>::quiet_NaN();
constexpr std::size_t kMaxIndexedVertices = 32767;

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
// back to false and holds at `high`. It is searched outwards from a guess, then by halving: a few
// tests where the guess is close, as it is for the floor of a band, against some thirty for
// halving all floats from the start.
template <typename Predicate>
float FirstFloatNear(float low, float high, float guess, Predicate reached) {
    const std::int64_t least = OrderKey(low), most = OrderKey(high);
    const std::int64_t start = std::clamp(OrderKey(guess), least, most);
    std::int64_t lo = least, hi = most;
    std::int64_t step = 1;
    if (start == most || reached(FromOrderKey(start))) {
        hi = start;
        while (hi > least) {
            const std::int64_t probe = std::max(least, hi - step);
            if (!reached(FromOrderKey(probe))) {
                lo = probe + 1;
                break;
            }
            hi = probe;
            step *= 2;
        }
        if (hi == least) return FromOrderKey(least);
    } else {
        lo = start + 1;
        while (lo < most) {
            const std::int64_t probe = std::min(most, lo + step);
            if (probe == most || reached(FromOrderKey(probe))) {
                hi = probe;
                break;
            }
            lo = probe + 1;
            step *= 2;
        }
    }
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (reached(FromOrderKey(mid))) hi = mid;
        else lo = mid + 1;
    }
    return FromOrderKey(lo);
}

// The next float below or above a number (std::nextafter towards an infinity, without the call
// into the maths library, which weighed on building a polygon's index).
float FloatBelow(float value) { return FromOrderKey(OrderKey(value) - 1); }
float FloatAbove(float value) { return FromOrderKey(OrderKey(value) + 1); }

float RoundedDown(double value) {
    float f = static_cast<float>(value);
    if (static_cast<double>(f) > value) f = FloatBelow(f);
    return f;
}

float RoundedUp(double value) {
    float f = static_cast<float>(value);
    if (static_cast<double>(f) < value) f = FloatAbove(f);
    return f;
}

// The set bits of a word, without the instruction the x86-64 baseline lacks (std::popcount calls a
// library function there).
inline unsigned CountOnes(std::uint64_t word) {
    word -= (word >> 1) & 0x5555555555555555u;
    word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
    word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<unsigned>((word * 0x0101010101010101u) >> 56);
}

// Whether an odd number of the four bits of a lane mask are set.
inline bool OddLanes(unsigned mask) { return (0x6996u >> (mask & 15u)) & 1u; }

bool AllFinite(const std::vector<Vertex>& vertices) {
    return std::all_of(vertices.begin(), vertices.end(),
                       [](const Vertex& v) { return std::isfinite(v.lat) && std::isfinite(v.lon); });
}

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
    std::uint32_t edge;  // its place among the counted edges (its lane is the next one)
};

struct BandedPolygon::Layout {
    std::size_t bands, columns;
    std::size_t listed;  // cells, expected
};

BandedPolygon::BandedPolygon(const AreaPolygon& polygon, std::size_t least_cells) : count_(polygon.count()) {
    // A lane's place takes 16 bits: edges and flip latitudes, one each per vertex at most, and lane 0.
    if (AllFinite(polygon.vertices) && polygon.vertices.size() <= kMaxIndexedVertices) {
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

std::size_t BandedPolygon::memory_bytes() const {
    return sizeof(Cells) * cells_.size() + sizeof(std::uint32_t) * records_.size() + sizeof(std::uint16_t) * crowd_.size() +
           sizeof(Lane) * lanes_.size() + sizeof(Band) * bands_.size() + sizeof(Group) * whole_groups_.size();
}

// Record 0 is that of every cell that lists nothing; the listed cells' records follow in turn.
inline std::size_t BandedPolygon::RecordPlace(const Cells& cells, unsigned bit) {
    const std::uint64_t below = (std::uint64_t{1} << bit) - 1;
    return cells.listed_before + 1 + CountOnes(cells.listed & below);
}

int BandedPolygon::cell_entries(float Lat, float Lon) const {
    if (!indexed() || !(Lat > min_lat_ && Lat <= max_lat_)) return 0;
    const float x = TestedLongitude(count_, Lon);
    const std::size_t cell = cell_of(Lat, x);
    const Cells& cells = cells_[cell / 64];
    if (!((cells.listed >> (cell % 64)) & 1)) return 0;
    const std::uint32_t record = records_[RecordPlace(cells, cell % 64)];
    if (record & kCrowded) return crowd_[record & ~kCrowded];
    return ((record & 0xffffu) != 0) + ((record >> 16) != 0);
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
    lanes_.reserve(edges.size() + 1);
    lanes_.push_back({1.0, INFINITY, -INFINITY, 0.0f, 0.0f});
    for (const Edge& edge : edges) lanes_.push_back({edge.slope, edge.lo.lat, edge.hi.lat, edge.lo.lon, 0.0f});

    const std::size_t per_edge = std::max(kLeastBytesPerEdge, kBytesPerEdge * least_cells / kLeastCells);
    const Layout layout = choose_layout(edges, static_cast<std::size_t>(kLeastCellBytes) * least_cells + per_edge * edges.size());
    set_bands(layout.bands);
    const auto bands = static_cast<std::size_t>(band_count());
    std::vector<float> floor, top;
    band_limits(floor, top);
    std::vector<std::vector<Entry>> entries(bands);
    records_.reserve(layout.listed + 1);
    records_.push_back(0);  // two of lane 0
    west_ = INFINITY;
    east_ = -INFINITY;
    for_each_entry(edges, floor, top, [&](std::size_t band, const Entry& entry) {
        entries[band].push_back(entry);
        west_ = std::min(west_, entry.west);
        east_ = std::max(east_, entry.east);
    });
    set_columns(layout.columns);
    cells_.assign((bands * static_cast<std::size_t>(columns_) + 63) / 64, Cells{0, 0, 0});
    std::map<float, std::uint16_t> flip_lanes;
    for (std::size_t band = 0; band < bands; ++band) {
        store_whole(band, entries[band]);
        store_cells(band, floor[band], top[band], entries[band], flip_lanes);
    }
    std::uint32_t listed = 0;
    for (Cells& cells : cells_) {
        cells.listed_before = listed;
        listed += static_cast<std::uint32_t>(std::popcount(cells.listed));
    }
    branch_free_ = static_cast<double>(listed) >= kBranchFreeShare * static_cast<double>(bands * static_cast<std::size_t>(columns_));
}

void BandedPolygon::set_bands(std::size_t bands) {
    band_base_ = min_lat_;
    const float height = max_lat_ - min_lat_;  // at least the flat-edge limit, so the scale is finite
    band_scale_ = static_cast<float>(bands) / height;
    bands_.assign(bands, Band{-1});
    last_band_ = static_cast<int>(bands) - 1;
}

// The latitudes each band holds: from its floor, its first float, to the float below the next
// band's floor (the highest latitude for the last band).
void BandedPolygon::band_limits(std::vector<float>& floor, std::vector<float>& top) const {
    const auto bands = static_cast<std::size_t>(band_count());
    floor.assign(bands, min_lat_);
    top.assign(bands, max_lat_);
    for (std::size_t band = 1; band < bands; ++band) {
        const float guess = band_base_ + static_cast<float>(band) / band_scale_;
        floor[band] = FirstFloatNear(min_lat_, max_lat_, guess, [&](float lat) { return band_of(lat) >= static_cast<int>(band); });
    }
    for (std::size_t band = 0; band + 1 < bands; ++band) top[band] = FloatBelow(floor[band + 1]);
}

// Each edge in each band it lies in, with the longitudes its crossings can take there. Its computed
// crossing moves with the latitude in one direction only (every step of the arithmetic keeps the
// order of its inputs), so the crossings at the two ends of its latitudes in the band bound all
// the others.
template <typename Visit>
void BandedPolygon::for_each_entry(const std::vector<Edge>& edges, const std::vector<float>& floor,
                                   const std::vector<float>& top, Visit visit) const {
    for (std::size_t index = 0; index < edges.size(); ++index) {
        const Edge& edge = edges[index];
        for (auto band = static_cast<std::size_t>(band_of(edge.lo.lat)); band <= static_cast<std::size_t>(band_of(edge.hi.lat)); ++band) {
            const float low = std::max(edge.lo.lat, floor[band]);
            const float high = std::min(edge.hi.lat, top[band]);
            const double at_low = CrossingLongitude(edge.lo.lat, edge.lo.lon, edge.slope, low);
            const double at_high = CrossingLongitude(edge.lo.lat, edge.lo.lon, edge.slope, high);
            visit(band, Entry{edge.lo.lat, edge.hi.lat, RoundedDown(std::min(at_low, at_high)),
                              RoundedUp(std::max(at_low, at_high)), static_cast<std::uint32_t>(index)});
        }
    }
}

// The layout whose cells hold the fewest entries on average within the allowance, or a smaller one
// nearly as good. An edge's entry in a band takes the columns its crossings there reach into, one
// more than their width in columns on average.
BandedPolygon::Layout BandedPolygon::choose_layout(const std::vector<Edge>& edges, std::size_t allowance) {
    struct Candidate {
        Layout layout;
        double cost, bytes;
    };
    std::vector<Candidate> candidates;
    std::vector<float> floor, top;
    for (std::size_t bands = kMinBands; bands <= kMaxBands; bands *= 2) {
        set_bands(bands);
        std::size_t count = 0;
        for (const Edge& edge : edges) count += static_cast<std::size_t>(band_of(edge.hi.lat) - band_of(edge.lo.lat) + 1);
        if (bands > kMinBands && kCrowdedLaneBytes * static_cast<double>(count) > static_cast<double>(allowance)) break;
        band_limits(floor, top);
        double widths = 0;
        float west = INFINITY, east = -INFINITY;
        for_each_entry(edges, floor, top, [&](std::size_t, const Entry& entry) {
            widths += static_cast<double>(entry.east) - entry.west;
            west = std::min(west, entry.west);
            east = std::max(east, entry.east);
        });
        const double width = static_cast<double>(east) - west;
        for (std::size_t columns = 1; columns <= kMaxColumns; columns *= 2) {
            if (columns > 1 && !(width > 0 && std::isfinite(width) && std::isfinite(widths))) break;
            const double entries = static_cast<double>(count) + (columns > 1 ? static_cast<double>(columns) * widths / width : 0.0);
            const double cells = static_cast<double>(bands) * static_cast<double>(columns);
            // Entries spread at random over the cells leave this many of them unlisted, and this many
            // with no more than two, which their records hold.
            const double per_cell = entries / cells;
            const double none = std::exp(-per_cell), one = per_cell * none, two = per_cell * one / 2;
            const double listed = cells * -std::expm1(-per_cell);
            const double crowded = std::max(0.0, cells * (1 - none - one - two));
            const double crowded_lanes = std::max(0.0, entries - cells * (one + 2 * two));
            const double bytes = kCellBytes * cells + kListedBytes * listed + kCrowdedLaneBytes * crowded_lanes +
                                 kCrowdedCellBytes * crowded + kBandBytes * static_cast<double>(bands);
            if (!candidates.empty() && bytes > static_cast<double>(allowance)) break;
            const double cost = (2 * listed + crowded + crowded_lanes / kLanes) / cells + bytes / kBytesPerCost;
            candidates.push_back({{bands, columns, static_cast<std::size_t>(listed)}, cost, bytes});
        }
    }
    double fewest = INFINITY;
    for (const Candidate& c : candidates) fewest = std::min(fewest, c.cost);
    const double good_enough = fewest + std::max(kSlack, kSlackRatio * fewest);
    const Candidate* chosen = nullptr;
    for (const Candidate& c : candidates)
        if (c.cost <= good_enough && (!chosen || c.bytes < chosen->bytes)) chosen = &c;
    return chosen->layout;
}

// Columns of equal width over the envelope, or one where it has no width to divide.
void BandedPolygon::set_columns(std::size_t columns) {
    const float width = east_ - west_;
    columns_ = static_cast<int>(columns);
    column_scale_ = static_cast<float>(columns) / width;
    if (columns <= 1 || !(width > 0.0f) || !std::isfinite(column_scale_) || !(column_scale_ > 0.0f)) {
        columns_ = 1;
        column_scale_ = 0.0f;
    }
    last_column_ = static_cast<float>(columns_ - 1);
}

// The column of a tested longitude. It never decreases as x grows (each step of the arithmetic
// keeps the order of its inputs), so every x of an edge's west..east lies in the columns from
// column_of(west) to column_of(east), and every x of a later column lies east of it.
int BandedPolygon::column_of(float x) const {
    float at = (x - west_) * column_scale_;
    at = at >= 0.0f ? at : 0.0f;  // also for a NaN
    return static_cast<int>(at < last_column_ ? at : last_column_);
}

// Keeps a band's edges in one group when they fit, for the stored-box bands.
void BandedPolygon::store_whole(std::size_t band, const std::vector<Entry>& entries) {
    if (entries.size() > static_cast<std::size_t>(kLanes)) return;
    Group group;
    for (int lane = 0; lane < kLanes; ++lane) {
        const auto i = static_cast<std::size_t>(lane);
        const bool used = i < entries.size();
        group.lo_lat[lane] = used ? entries[i].lo_lat : kNoNumber;
        group.hi_lat[lane] = used ? entries[i].hi_lat : kNoNumber;
        group.west[lane] = used ? entries[i].west : kNoNumber;
        group.east[lane] = used ? entries[i].east : kNoNumber;
    }
    bands_[band].whole = static_cast<std::int32_t>(whole_groups_.size());
    whole_groups_.push_back(group);
}

// Lays a band's edges out over its cells, column by column from the west. An edge is listed in
// the cells its crossings reach into; in a cell east of them it counts wherever the band's
// latitudes count it. There an edge from (lo_lat) to (hi_lat) counts at Lat exactly when one of
// Lat > lo_lat and Lat > hi_lat holds, so the edges west of a cell count together as the parity of
// the ends they do not share: an end below the band's floor counts at every latitude of the band,
// one at or above its top at none, and one inside it above its own latitude. Two edges meeting at
// a vertex inside the band, both west of the cell, cancel there; an end that is left (the edges
// at a vertex lying partly in the cell, or an edge beside one too flat to count) is listed in the
// cell as the latitude above which the parity flips.
void BandedPolygon::store_cells(std::size_t band, float floor, float top, const std::vector<Entry>& entries,
                                std::map<float, std::uint16_t>& flip_lanes) {
    const auto columns = static_cast<std::size_t>(columns_);
    std::vector<std::uint32_t> order(entries.size());
    std::vector<int> first_column(entries.size()), last_column(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i);
        first_column[i] = column_of(entries[i].west);
        last_column[i] = column_of(entries[i].east);
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return first_column[a] < first_column[b]; });

    bool odd = false;
    std::vector<float> flips;  // the latitudes inside the band, each left an odd number of times
    auto pass = [&](float lat) {
        if (lat < floor) odd = !odd;
        else if (lat < top) {
            const auto at = std::find(flips.begin(), flips.end(), lat);
            if (at == flips.end()) flips.push_back(lat);
            else flips.erase(at);
        }
    };
    std::vector<std::uint32_t> reaching;  // the entries reaching into the column
    std::vector<std::uint16_t> lanes;
    // The lane of a flip at a latitude, one for every cell that lists it.
    auto flip_lane = [&](float lat) {
        const auto [at, added] = flip_lanes.emplace(lat, static_cast<std::uint16_t>(lanes_.size()));
        if (added) lanes_.push_back({1.0, lat, INFINITY, -INFINITY, 0.0f});
        return at->second;
    };
    std::size_t next = 0;
    for (std::size_t column = 0; column < columns; ++column) {
        const auto c = static_cast<int>(column);
        std::erase_if(reaching, [&](std::uint32_t i) {
            if (last_column[i] >= c) return false;
            pass(entries[i].lo_lat);
            pass(entries[i].hi_lat);
            return true;
        });
        for (; next < order.size() && first_column[order[next]] == c; ++next) reaching.push_back(order[next]);
        const std::size_t cell = band * columns + column;
        const std::uint64_t bit = std::uint64_t{1} << (cell % 64);
        if (odd) cells_[cell / 64].odd |= bit;
        if (flips.empty() && reaching.empty()) continue;
        cells_[cell / 64].listed |= bit;
        lanes.clear();
        for (const float lat : flips) lanes.push_back(flip_lane(lat));
        for (const std::uint32_t i : reaching) lanes.push_back(static_cast<std::uint16_t>(entries[i].edge + 1));
        store_record(lanes);
    }
}

// A listed cell's record, after those of the cells before it.
void BandedPolygon::store_record(std::vector<std::uint16_t>& lanes) {
    entries_ += lanes.size();
    std::sort(lanes.begin(), lanes.end());
    if (lanes.size() <= 2) {
        const std::uint32_t low = lanes.back(), high = lanes.size() == 2 ? lanes.front() : 0;
        if (high < kHighLanes) {
            records_.push_back(low | high << 16);
            return;
        }
    }
    records_.push_back(kCrowded | static_cast<std::uint32_t>(crowd_.size()));
    crowd_.push_back(static_cast<std::uint16_t>(lanes.size()));
    crowd_.insert(crowd_.end(), lanes.begin(), lanes.end());
    crowd_.resize(crowd_.size() + (kLanes - lanes.size() % kLanes) % kLanes, 0);
}

// Whether an odd number of a record's two lanes count west of x at Lat: each is counted there and
// its crossing, computed as the crossing test computes it, lies west of x.
bool BandedPolygon::pair_odd(std::uint32_t record, float Lat, float x) const {
    const Lane& a = lanes_[record & 0xffffu];
    const Lane& b = lanes_[record >> 16];
#ifdef BANDED_POLYGON_SSE2
    const __m128 fa = _mm_loadu_ps(&a.lo_lat), fb = _mm_loadu_ps(&b.lo_lat);
    const __m128 lats = _mm_unpacklo_ps(fa, fb);  // lo_lat of a and b, then their hi_lat
    const __m128 lons = _mm_unpackhi_ps(fa, fb);
    const __m128 at = _mm_set1_ps(Lat);
    const int counted = _mm_movemask_ps(_mm_cmplt_ps(lats, at)) & (_mm_movemask_ps(_mm_cmple_ps(at, lats)) >> 2);
    const __m128d slopes = _mm_loadh_pd(_mm_load_sd(&a.slope), &b.slope);
    const __m128d crossings =
        _mm_add_pd(_mm_cvtps_pd(lons), _mm_div_pd(_mm_sub_pd(_mm_set1_pd(Lat), _mm_cvtps_pd(lats)), slopes));
    const int west = _mm_movemask_pd(_mm_cmplt_pd(crossings, _mm_set1_pd(x)));
    return OddLanes(static_cast<unsigned>(counted & west & 3));
#else
    auto counts = [&](const Lane& lane) {
        return lane.lo_lat < Lat && Lat <= lane.hi_lat && CrossingLongitude(lane.lo_lat, lane.lo_lon, lane.slope, Lat) < x;
    };
    return counts(a) != counts(b);
#endif
}

// The same for a crowded cell's lanes, four at a time.
bool BandedPolygon::crowd_odd(std::uint32_t record, float Lat, float x) const {
    const std::uint16_t* list = crowd_.data() + (record & ~kCrowded);
    const std::uint16_t* const end = list + 1 + (list[0] + kLanes - 1) / kLanes * kLanes;
    unsigned west = 0;
#ifdef BANDED_POLYGON_SSE2
    const __m128 at = _mm_set1_ps(Lat);
    const __m128d lat = _mm_set1_pd(Lat), tested = _mm_set1_pd(x);
    for (++list; list != end; list += kLanes) {
        const Lane& l0 = lanes_[list[0]];
        const Lane& l1 = lanes_[list[1]];
        const Lane& l2 = lanes_[list[2]];
        const Lane& l3 = lanes_[list[3]];
        __m128 lo = _mm_loadu_ps(&l0.lo_lat), hi = _mm_loadu_ps(&l1.lo_lat), lon = _mm_loadu_ps(&l2.lo_lat),
               unused = _mm_loadu_ps(&l3.lo_lat);
        _MM_TRANSPOSE4_PS(lo, hi, lon, unused);
        const int counted = _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(lo, at), _mm_cmple_ps(at, hi)));
        const __m128d slopes01 = _mm_loadh_pd(_mm_load_sd(&l0.slope), &l1.slope);
        const __m128d slopes23 = _mm_loadh_pd(_mm_load_sd(&l2.slope), &l3.slope);
        const __m128d crossings01 = _mm_add_pd(_mm_cvtps_pd(lon), _mm_div_pd(_mm_sub_pd(lat, _mm_cvtps_pd(lo)), slopes01));
        const __m128d crossings23 = _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(lon, lon)),
                                               _mm_div_pd(_mm_sub_pd(lat, _mm_cvtps_pd(_mm_movehl_ps(lo, lo))), slopes23));
        const int west01 = _mm_movemask_pd(_mm_cmplt_pd(crossings01, tested));
        const int west23 = _mm_movemask_pd(_mm_cmplt_pd(crossings23, tested));
        west ^= static_cast<unsigned>(counted & (west01 | west23 << 2));
    }
#else
    for (++list; list != end; ++list) {
        const Lane& lane = lanes_[*list];
        west ^= lane.lo_lat < Lat && Lat <= lane.hi_lat && CrossingLongitude(lane.lo_lat, lane.lo_lon, lane.slope, Lat) < x;
    }
#endif
    return OddLanes(west);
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

std::size_t BandedPolygon::cell_of(float Lat, float x) const {
    return static_cast<std::size_t>(band_of(Lat)) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column_of(x));
}

bool BandedPolygon::band_holds(float Lat, float x) const {
    const std::size_t cell = cell_of(Lat, x);
    const Cells& cells = cells_[cell / 64];
    const unsigned bit = cell % 64;
    const bool odd = (cells.odd >> bit) & 1;
    std::uint32_t record;
    if (branch_free_) {
        // A cell that lists nothing reads record 0, whose lanes count at no latitude.
        const std::uint64_t listed = 0 - ((cells.listed >> bit) & 1);
        record = records_[RecordPlace(cells, bit) & listed];
    } else {
        // Most points lie in a cell that lists nothing.
        if (!((cells.listed >> bit) & 1)) return odd;
        record = records_[RecordPlace(cells, bit)];
    }
    if (record & kCrowded) return odd != crowd_odd(record, Lat, x);
    return odd != pair_odd(record, Lat, x);
}
