#pragma once
// The criteria polygons, each indexed once (BandedPolygon), for the one question the walk asks of
// every track point: does any polygon hold it? A point stored as the inventory stores it is first
// held against each polygon's envelope in its stored whole numbers, so that the many points far from
// every polygon are settled without converting them.
#include <cstdint>
#include <optional>
#include <vector>

#include "magscan/geometry/area_polygon.h"
#include "magscan/geometry/banded_polygon.h"
#include "magscan/geometry/stored_bands.h"
#include "magscan/geometry/stored_degrees.h"

class PolygonScreen {
public:
    // Copies what it needs: the polygons need not outlive the screen.
    explicit PolygonScreen(const std::vector<AreaPolygon>& polygons);

    // Whether the point lies inside any polygon; the polygons are tried in their stored order.
    bool holds(float Lat, float Lon) const;
    // The same for a point given as stored: holds(StoredDegrees(lat), StoredDegrees(lon)). Inline,
    // since the walk asks it of every track point.
    bool holds_stored(std::int32_t lat, std::int32_t lon) const;
    // The answer of holds_stored() for every point of a box of stored values (south..north,
    // west..east) at once, when it is the same for all of them and that is seen without looking
    // at them: a track's neighbouring points mostly lie deep inside or far outside the polygons.
    std::optional<bool> holds_stored_box(std::int32_t south, std::int32_t north, std::int32_t west,
                                         std::int32_t east) const;
    int polygon_count() const { return static_cast<int>(polygons_.size()); }

private:
    struct Polygon {
        BandedPolygon test;
        StoredRange lat;
        // The longitudes whose tested longitude lies in the envelope: one range on each side of
        // where the test moves a longitude by 360 degrees.
        StoredRange lon_moved, lon_kept;
        StoredBands stored;  // settles boxes of stored points at once
    };
    static Polygon Indexed(const AreaPolygon& polygon, std::size_t least_cells);

    std::vector<Polygon> polygons_;
    StoredRange any_lat_;  // the latitudes of every polygon's range together
};

inline bool PolygonScreen::holds_stored(std::int32_t lat, std::int32_t lon) const {
    if (!any_lat_.contains(lat)) return false;
    for (const Polygon& polygon : polygons_) {
        if (!polygon.lat.contains(lat)) continue;
        // Both ranges are always tested: cheaper than a branch between them.
        const int in_kept = polygon.lon_kept.contains(lon), in_moved = polygon.lon_moved.contains(lon);
        if ((in_kept | in_moved) == 0) continue;
        // The ranges above are the test's envelope, in stored whole numbers.
        if (polygon.test.holds_enveloped(StoredDegrees(lat), StoredDegrees(lon))) return true;
    }
    return false;
}
