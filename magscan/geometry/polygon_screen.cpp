/*
 * Indexes each criteria polygon once and answers whether any of them holds a point or a whole box
 * of stored points. Indexed turns a polygon's latitude span and longitude envelope into ranges of
 * stored whole numbers, split where TestedLongitude moves a longitude by 360, and builds its
 * StoredBands from them. holds_stored_box uses those ranges to pass over polygons cheaply; holds
 * runs the full test polygon by polygon.
 */
#include "magscan/geometry/polygon_screen.h"

#include <algorithm>
#include <limits>

#include "magscan/geometry/point_in_polygon.h"

namespace {

// Searches run over 64-bit bounds, so FirstStored's high + 1 past the largest 32-bit value cannot
// overflow, and "never reached" comes back as kHighest + 1.
constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
// The grid cells of all the polygons' indexes together, at the least (8 MB), and of each one: a
// criteria file of many polygons (up to 999) shares them out.
constexpr std::size_t kLeastCellsInAll = std::size_t{1} << 20;
constexpr std::size_t kLeastCellsEach = 2048;

}  // namespace

PolygonScreen::PolygonScreen(const std::vector<AreaPolygon>& polygons) {
    polygons_.reserve(polygons.size());
    // Each polygon's share of kLeastCellsInAll, kept at or above kLeastCellsEach: 999 polygons get
    // 1048576 / 999 = 1049, raised to 2048; an empty list divides by 1, not 0.
    const std::size_t least_cells = std::clamp(kLeastCellsInAll / std::max<std::size_t>(1, polygons.size()), kLeastCellsEach,
                                               BandedPolygon::kLeastCells);
    for (const AreaPolygon& polygon : polygons) {
        polygons_.push_back(Indexed(polygon, least_cells));
        const StoredRange& lat = polygons_.back().lat;
        if (lat.empty()) continue;
        any_lat_.first = any_lat_.empty() ? lat.first : std::min(any_lat_.first, lat.first);
        any_lat_.last = std::max(any_lat_.last, lat.last);
    }
}

PolygonScreen::Polygon PolygonScreen::Indexed(const AreaPolygon& area, std::size_t least_cells) {
    Polygon polygon{BandedPolygon(area, least_cells), {}, {}, {}, {}};
    const BandedPolygon& test = polygon.test;
    auto range = [](std::int64_t first, std::int64_t last) {
        StoredRange r;
        if (first > last) return r;
        r.first = static_cast<std::int32_t>(first);
        r.last = static_cast<std::int32_t>(last);
        return r;
    };

    // Stored latitudes in (min_lat, max_lat], the same span the crossing test counts with lo.lat <
    // Lat <= hi.lat.
    polygon.lat = range(FirstStored(kLowest, kHighest, [&](std::int32_t v) { return StoredDegrees(v) > test.min_lat(); }),
                        FirstStored(kLowest, kHighest, [&](std::int32_t v) { return StoredDegrees(v) > test.max_lat(); }) - 1);

    // The test moves longitudes above 180 west by 360 against an unwrapped polygon, and negative ones
    // east by 360 against a wrapped one; on each side of that step the tested longitude grows with
    // the stored value.
    const std::int64_t step = test.count() > 0
        ? FirstStored(kLowest, kHighest, [](std::int32_t v) { return StoredDegrees(v) > 180.0f; })
        : FirstStored(kLowest, kHighest, [](std::int32_t v) { return StoredDegrees(v) >= 0.0f; });
    auto within_envelope = [&](std::int64_t low, std::int64_t high) {
        auto tested = [&](std::int32_t v) { return TestedLongitude(test.count(), StoredDegrees(v)); };
        const std::int64_t first = FirstStored(low, high, [&](std::int32_t v) { return tested(v) >= test.west(); });
        const std::int64_t last = test.closed_east()
            ? FirstStored(low, high, [&](std::int32_t v) { return tested(v) > test.east(); }) - 1
            : high;
        return range(first, last);
    };
    // An unwrapped polygon's moved side is the values from the step up; a wrapped polygon's is
    // those below it.
    polygon.lon_moved = test.count() > 0 ? within_envelope(step, kHighest) : within_envelope(kLowest, step - 1);
    polygon.lon_kept = test.count() > 0 ? within_envelope(kLowest, step - 1) : within_envelope(step, kHighest);
    polygon.stored = StoredBands(test, polygon.lat, polygon.lon_kept, polygon.lon_moved);
    return polygon;
}

std::optional<bool> PolygonScreen::holds_stored_box(std::int32_t south, std::int32_t north, std::int32_t west,
                                                    std::int32_t east) const {
    // No polygon's latitudes reach the box, so no point of it is inside any.
    if (any_lat_.misses(south, north)) return false;
    bool unsettled = false;
    for (const Polygon& polygon : polygons_) {
        if (polygon.lat.misses(south, north)) continue;
        const bool misses_lon = polygon.lon_kept.misses(west, east) && polygon.lon_moved.misses(west, east);
        if (misses_lon) continue;
        int settled = -1;
        // Only a box wholly inside the latitude range and one longitude side reaches the bands;
        // one straddling a range's end or the step stays unsettled.
        if (polygon.lat.contains(south, north)) {
            if (polygon.lon_kept.contains(west, east))
                settled = polygon.stored.settles_box(south, north, west, east, StoredBands::kKept);
            else if (polygon.lon_moved.contains(west, east))
                settled = polygon.stored.settles_box(south, north, west, east, StoredBands::kMoved);
        }
        // One polygon holding every point settles the box as true; a 0 only rules that polygon
        // out.
        if (settled > 0) return true;
        if (settled < 0) unsettled = true;
    }
    // False only when every polygon near the box settled it as outside.
    if (unsettled) return std::nullopt;
    return false;
}

bool PolygonScreen::holds(float Lat, float Lon) const {
    for (const Polygon& polygon : polygons_)
        if (polygon.test.holds(Lat, Lon)) return true;
    return false;
}
