#include "magscan/geometry/banded_polygon.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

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
// cell, each entry and each band (a band also in the stored-box bands built on the index).
constexpr double kLeastCellBytes = 8;
constexpr double kCellBytes = 24.0 / 64, kListedBytes = 4, kEntryBytes = 12, kBandBytes = 128;
// Of the layouts within the allowance, the smallest one whose cost for a point (its cell's
// entries, and one for a cell that lists any) is no more than this beyond the least any layout
// reaches (absolute, and in proportion): a finer grid that hardly saves a point any work only
// costs the cache. A layout's memory adds to its cost too: every megabyte weighs as a quarter of
// an entry per point, since a point's cell is the more often out of the cache.
constexpr double kBytesPerCost = 4 << 20;
constexpr double kSlack = 0.05, kSlackRatio = 0.25;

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

struct BandedPolygon::Layout {
    std::size_t bands, columns;
    std::size_t entries;  // expected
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

std::size_t BandedPolygon::memory_bytes() const {
    return sizeof(Cells) * cells_.size() + sizeof(std::uint32_t) * first_near_.size() + sizeof(Near) * near_.size() +
           sizeof(Band) * bands_.size() + sizeof(Group) * whole_groups_.size() + sizeof(Slope) * slopes_.size();
}

int BandedPolygon::cell_entries(float Lat, float Lon) const {
    if (!indexed() || !(Lat > min_lat_ && Lat <= max_lat_)) return 0;
    const float x = TestedLongitude(count_, Lon);
    const std::size_t cell = cell_of(Lat, x);
    const Cells& cells = cells_[cell / 64];
    const std::uint64_t below = (std::uint64_t{1} << (cell % 64)) - 1;
    if (!((cells.listed >> (cell % 64)) & 1)) return 0;
    const std::size_t listed = cells.listed_before + static_cast<std::size_t>(std::popcount(cells.listed & below));
    return static_cast<int>(first_near_[listed + 1] - first_near_[listed]);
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
    slopes_.reserve(edges.size());
    for (const Edge& edge : edges) slopes_.push_back({edge.lo.lat, edge.lo.lon, edge.hi.lat, edge.slope});

    const std::size_t per_edge = std::max(kLeastBytesPerEdge, kBytesPerEdge * least_cells / kLeastCells);
    const Layout layout = choose_layout(edges, static_cast<std::size_t>(kLeastCellBytes) * least_cells + per_edge * edges.size());
    set_bands(layout.bands);
    const auto bands = static_cast<std::size_t>(band_count());
    std::vector<float> floor, top;
    band_limits(floor, top);
    std::vector<std::vector<Entry>> entries(bands);
    near_.reserve(layout.entries);
    west_ = INFINITY;
    east_ = -INFINITY;
    for_each_entry(edges, floor, top, [&](std::size_t band, const Entry& entry) {
        entries[band].push_back(entry);
        west_ = std::min(west_, entry.west);
        east_ = std::max(east_, entry.east);
    });
    set_columns(layout.columns);
    cells_.assign((bands * static_cast<std::size_t>(columns_) + 63) / 64, Cells{0, 0, 0});
    for (std::size_t band = 0; band < bands; ++band) {
        store_whole(band, entries[band]);
        store_cells(band, floor[band], top[band], entries[band]);
    }
    first_near_.push_back(static_cast<std::uint32_t>(near_.size()));
    std::uint32_t listed = 0;
    for (Cells& cells : cells_) {
        cells.listed_before = listed;
        listed += static_cast<std::uint32_t>(std::popcount(cells.listed));
    }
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
    for (std::size_t band = 1; band < bands; ++band)
        floor[band] = FirstFloat(min_lat_, max_lat_, [&](float lat) { return band_of(lat) >= static_cast<int>(band); });
    for (std::size_t band = 0; band + 1 < bands; ++band) top[band] = std::nextafter(floor[band + 1], -INFINITY);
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
        if (bands > kMinBands && kEntryBytes * static_cast<double>(count) > static_cast<double>(allowance)) break;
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
            // Entries spread at random over the cells leave this many of them unlisted.
            const double listed = cells * -std::expm1(-entries / cells);
            const double bytes = kCellBytes * cells + kListedBytes * listed + kEntryBytes * entries + kBandBytes * static_cast<double>(bands);
            if (!candidates.empty() && bytes > static_cast<double>(allowance)) break;
            candidates.push_back({{bands, columns, static_cast<std::size_t>(entries + listed)}, (entries + listed) / cells + bytes / kBytesPerCost, bytes});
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
void BandedPolygon::store_cells(std::size_t band, float floor, float top, const std::vector<Entry>& entries) {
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
        first_near_.push_back(static_cast<std::uint32_t>(near_.size()));
        for (const float lat : flips) near_.push_back({lat, lat, kFlip});
        for (const std::uint32_t i : reaching) {
            const Entry& e = entries[i];
            const bool spans = e.lo_lat < floor && e.hi_lat >= top;
            near_.push_back({e.west, e.east, e.edge | (spans ? 0 : kPartEdge)});
        }
    }
}

// Whether an odd number of a listed cell's entries count west of x at Lat: those counted there
// whose crossings lie wholly west of x, and of those reaching x, the ones whose computed crossing
// does.
bool BandedPolygon::near_odd(std::size_t listed, float Lat, float x) const {
    bool odd = false;
    const std::size_t first = first_near_[listed], last = first_near_[listed + 1];
    for (std::size_t k = first; k != last; ++k) {
        const Near& e = near_[k];
        if (e.edge >= kPartEdge) {
            if (e.edge >= kFlip) {
                odd ^= Lat > e.west;
                continue;
            }
            const Slope& s = slopes_[e.edge - kPartEdge];
            if (!(s.lo_lat < Lat && Lat <= s.hi_lat)) continue;
        }
        const bool past = x > e.east;
        // Few points lie within an edge's crossings, so only that is branched on.
        if (!past && x >= e.west) {
            const Slope& s = slopes_[e.edge & (kPartEdge - 1)];
            odd ^= CrossingLongitude(s.lo_lat, s.lo_lon, s.slope, Lat) < x;
        } else {
            odd ^= past;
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

std::size_t BandedPolygon::cell_of(float Lat, float x) const {
    return static_cast<std::size_t>(band_of(Lat)) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column_of(x));
}

bool BandedPolygon::band_holds(float Lat, float x) const {
    const std::size_t cell = cell_of(Lat, x);
    const Cells& cells = cells_[cell / 64];
    const unsigned bit = cell % 64;
    bool odd = (cells.odd >> bit) & 1;
    // Most points lie in a cell that no edge reaches.
    if ((cells.listed >> bit) & 1) {
        const std::uint64_t below = (std::uint64_t{1} << bit) - 1;
        odd ^= near_odd(cells.listed_before + static_cast<std::size_t>(std::popcount(cells.listed & below)), Lat, x);
    }
    return odd;
}
