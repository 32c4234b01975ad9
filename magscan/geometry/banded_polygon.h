#pragma once
// One polygon with its edges sorted once into latitude bands, for testing many points against it.
// A point meets only the edges of its own band. There, the edges that count across the whole band
// are kept in the order of their crossings, so the ones west of the point are found by halving;
// the few that begin or end inside the band are checked one by one. A crossing is computed only
// for an edge whose crossings over the band come near the point. The answer is exactly that of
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
    // The same for a point known to lie in the envelope below, which it does not check again.
    bool holds_enveloped(float Lat, float Lon) const;

    // The envelope outside of which holds() is false without looking at any edge: a point must lie
    // in (min_lat, max_lat], and its longitude as the test takes it (TestedLongitude) in
    // [west, east], or anywhere east of west when the polygon's crossings need not pair up.
    float min_lat() const { return min_lat_; }
    float max_lat() const { return max_lat_; }
    float west() const { return west_; }
    float east() const { return east_; }
    bool closed_east() const { return even_crossings_; }
    std::int16_t count() const { return count_; }

    // The index's size, for the benchmarks.
    int band_count() const { return static_cast<int>(bands_.size()); }
    int entry_count() const { return static_cast<int>(span_east_.size() + kLanes * groups_.size()); }

    static constexpr int kLanes = 4;
    // More spanning edges than this in a band are kept apart, in the order of their crossings.
    static constexpr std::size_t kFewSpans = 8;

    // Up to four of a band's edges: the latitudes at which each counts, and the
    // longitudes its computed crossings take over the band (rounded outward to single precision).
    // Unused lanes count at no latitude.
    struct Group {
        float lo_lat[kLanes], hi_lat[kLanes];
        float west[kLanes], east[kLanes];
    };
    // The band of a latitude in (min_lat, max_lat], for an indexed polygon.
    int band_of(float Lat) const;
    // Whether the polygon's edges are indexed: all its vertices are finite numbers.
    bool indexed() const { return unindexed_.empty() && !bands_.empty(); }
    // The edges of a band that holds no more than one group of them, or none. Against such a band
    // a point that lies outside every lane's west..east is settled by the lanes it lies east of.
    const Group* only_group(int band) const;

private:
    // Where a band's edges lie: its many spanning edges in the span arrays, all others in groups.
    struct Band {
        std::uint32_t spans, span_count;
        std::uint32_t groups, group_count;
    };
    // What computing an edge's crossing needs.
    struct Slope {
        float lo_lat, lo_lon;
        double slope;  // infinite for an edge along a meridian, whose crossing is then its longitude
    };

    struct Edge;
    struct Entry;
    void build(const AreaPolygon& polygon);
    void choose_bands(const std::vector<Edge>& edges);
    void store_band(std::size_t index, std::vector<Entry>& spanning, std::vector<Entry>& others);
    bool spanning_odd(const Band& band, float Lat, float x) const;
    bool grouped_odd(const Band& band, float Lat, float x) const;
    bool band_holds(float Lat, float x) const;

    std::int16_t count_ = 0;
    float min_lat_ = 0.0f, max_lat_ = -1.0f;  // empty until built
    float west_ = 0.0f, east_ = -1.0f;
    bool even_crossings_ = true;  // no edge skipped as too flat has ends on either side of a latitude
    float band_base_ = 0.0f;
    float band_scale_ = 0.0f;
    int last_band_ = 0;
    std::vector<Band> bands_;
    // The spanning edges of bands with many, band by band, each band's in the order of their east
    // ends, and the least west end from each place to the end of its band.
    std::vector<float> span_east_, span_west_, span_west_onward_;
    std::vector<std::uint32_t> span_edges_;  // their places in slopes_
    std::vector<Group> groups_;
    std::vector<std::uint32_t> group_edges_;  // kLanes per group: their places in slopes_
    std::vector<Slope> slopes_;  // one per counted edge
    // Vertices that are not all finite numbers are tested by PointInPolygon itself.
    std::vector<Vertex> unindexed_;
};
