#pragma once
// One polygon with its edges sorted once into latitude bands, for testing many points against it.
// A point meets only the edges of its own band, and of those it computes a crossing only for the
// edges whose crossing longitudes, over the band, come near the point; the rest are settled by
// comparing the point with the band's stretch of the edge. The answer is exactly that of
// PointInPolygon for every point: the same edges are skipped as too flat, the same crossings are
// computed the same way, and every shortcut only decides what that computation would.
#include <cstdint>
#include <vector>

#include "magscan/geometry/area_polygon.h"

class BandedPolygon {
public:
    // Copies what it needs: the polygon need not outlive the index.
    explicit BandedPolygon(const AreaPolygon& polygon);

    // PointInPolygon(polygon, Lat, Lon).
    bool holds(float Lat, float Lon) const;

    // The envelope outside of which holds() is false without looking at any edge: a point must lie
    // in (min_lat, max_lat], and its longitude as the test takes it (tested_longitude) in
    // [west, east] (or beyond east, when the polygon's crossings need not pair up there).
    float min_lat() const { return min_lat_; }
    float max_lat() const { return max_lat_; }
    float west() const { return west_; }
    float east() const { return east_; }
    bool closed_east() const { return even_crossings_; }
    std::int16_t count() const { return count_; }

    // Bands and band entries, for the benchmarks' and tests' look at the index's size.
    int band_count() const { return static_cast<int>(band_starts_.size()) - 1; }
    int entry_count() const { return static_cast<int>(reach_.size()); }

private:
    // An edge in one band: the latitudes at which it counts, and the longitudes its computed
    // crossings take over the band (rounded outward to single precision).
    struct Reach {
        float lo_lat, hi_lat;
        float west, east;
    };
    // What computing the crossing needs, beside each Reach.
    struct Slope {
        float lo_lat, lo_lon;
        double slope;  // infinite for an edge along a meridian, whose crossing is then its longitude
    };

    int band_of(float Lat) const;
    bool crossings_in_band(int band, float Lat, float x) const;
    void build(const AreaPolygon& polygon);

    std::int16_t count_ = 0;
    float min_lat_ = 0.0f, max_lat_ = -1.0f;  // empty until built
    float west_ = 0.0f, east_ = -1.0f;
    bool even_crossings_ = true;  // no edge skipped as too flat has ends on either side of a latitude
    float band_base_ = 0.0f;
    float band_scale_ = 0.0f;
    std::vector<std::uint32_t> band_starts_;  // band k's entries are [band_starts_[k], band_starts_[k + 1])
    std::vector<Reach> reach_;
    std::vector<Slope> slopes_;
    // Vertices that are not all finite numbers are tested by PointInPolygon itself.
    std::vector<Vertex> unindexed_;
};
