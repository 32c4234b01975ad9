#pragma once
// A BandedPolygon's simple bands for boxes of points as the inventory stores them. Every
// comparison that settles a point in a band of one group (is the edge counted at this latitude,
// does the point lie east of all its crossings, or west of them) compares the point's degrees with
// a fixed number. StoredDegrees keeps the order of stored values, and so does TestedLongitude on
// each side of the 360-degree step, so each such comparison is the comparison of the stored value
// with the stored value at which its answer changes, found once; and a comparison that gives the
// same answer at a box's corners gives it for every point inside. A track's neighbouring points
// mostly lie deep inside or far outside a polygon, and are then settled together without looking
// at them one by one.
#include <array>
#include <cstdint>
#include <vector>

#include "magscan/geometry/banded_polygon.h"
#include "magscan/geometry/stored_degrees.h"

class StoredBands {
public:
    // Which side of the step a stored longitude lies on: kept as it is, or moved by 360 degrees.
    enum Side { kKept = 0, kMoved = 1 };

    StoredBands() = default;
    // The stored latitudes in the polygon's (min_lat, max_lat], and the stored longitudes on each
    // side of the step whose tested longitude lies in the polygon's envelope.
    StoredBands(const BandedPolygon& test, StoredRange lat, StoredRange kept, StoredRange moved);

    // 1 when every stored point of the box lies inside the polygon, 0 when every one lies outside,
    // -1 when that is not seen at once (a box near an edge, or across many bands). The box must lie
    // in the ranges given, its longitudes in the range of `side`.
    int settles_box(std::int32_t south, std::int32_t north, std::int32_t west, std::int32_t east, Side side) const;

private:
    static constexpr int kLanes = BandedPolygon::kLanes;
    // A band's lanes as stored values: a lane counts at lat_above < lat < lat_below; a point lies
    // east of its crossings when lon > east[side], and comes near them when lon > west[side] too.
    struct Band {
        std::int32_t lat_above[kLanes], lat_below[kLanes];
        std::int32_t east[2][kLanes], west[2][kLanes];
    };
    int band_of(std::int32_t lat) const;

    std::vector<std::int32_t> band_first_;  // each band's first stored latitude
    std::vector<Band> bands_;               // empty: nothing is settled here
};
