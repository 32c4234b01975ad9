#pragma once
// One polygon with its edges sorted once into latitude bands, for testing many points against it.
// A point meets only the edges of its own band. The edges that count across the whole band are
// laid out once more over a grid of longitude columns: a cell keeps whether an odd number of them
// lie wholly west of it, and lists the few whose crossings over the band come into it, so a point
// far from every edge is answered by one cell, however many edges its band holds (a comb's teeth,
// a star's spikes). The few edges that begin or end inside the band are checked one by one. A
// crossing is computed only for an edge whose crossings over the band come near the point. The
// answer is exactly that of PointInPolygon for every point: the same edges are skipped as too
// flat, the same crossings are computed the same way, and every shortcut only decides what that
// computation would.
#include <cstdint>
#include <vector>

#include "magscan/geometry/area_polygon.h"

class BandedPolygon {
public:
    // Copies what it needs: the polygon need not outlive the index. Its grid gets at least
    // `least_cells` cells (8 bytes each), more for a polygon of many edges.
    explicit BandedPolygon(const AreaPolygon& polygon, std::size_t least_cells = kLeastCells);
    // Enough that few cells of even a spiky polygon hold an edge (256 KB).
    static constexpr std::size_t kLeastCells = 32768;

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
    int column_count() const { return columns_; }
    int entry_count() const { return static_cast<int>(near_.size() + kLanes * groups_.size()); }

    static constexpr int kLanes = 4;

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
    // A band's edges that begin or end inside it, in groups; its spanning edges are in the cells.
    // `whole` is the place in whole_groups_ of all its edges when they fit one group, else -1.
    // Its rows of cells begin at `row`; a latitude above split[k] lies in a later row than k.
    struct Band {
        std::uint32_t groups, group_count;
        std::int32_t whole;
        std::uint32_t row;
        float split[3];
    };
    static constexpr int kSplits = 3;
    // A cell of a band and a column: whether an odd number of the band's spanning edges lie
    // wholly west of it, and its entries in near_ (the spanning edges whose crossings over the band
    // reach into it).
    struct Cell {
        std::uint32_t first;
        std::uint32_t count_and_odd;  // count << 1 | odd
    };
    struct Near {
        float west, east;
        std::uint32_t edge;  // its place in slopes_
    };
    // What computing an edge's crossing needs.
    struct Slope {
        float lo_lat, lo_lon;
        double slope;  // infinite for an edge along a meridian, whose crossing is then its longitude
    };

    struct Edge;
    struct Entry;
    void build(const AreaPolygon& polygon, std::size_t least_cells);
    void choose_bands(const std::vector<Edge>& edges);
    void choose_columns(const std::vector<std::vector<Entry>>& spanning, std::size_t least_cells);
    void store_band(std::size_t index, const std::vector<Entry>& others, const std::vector<Entry>& spanning);
    void split_band(std::size_t index, float floor, float top, const std::vector<Entry>& others,
                    const std::vector<Entry>& spanning, std::vector<std::vector<Entry>>& rows);
    void store_cells(const std::vector<std::vector<Entry>>& spanning);
    int column_of(float x) const;
    bool near_odd(const Cell& cell, float Lat, float x) const;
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
    // Columns of equal width from west_ to east_ (one when the envelope has no width).
    int columns_ = 1;
    float column_scale_ = 0.0f;
    std::vector<Cell> cells_;  // band by band, column by column
    std::vector<Near> near_;
    std::vector<Group> groups_;
    std::vector<std::uint32_t> group_edges_;  // kLanes per group: their places in slopes_
    std::vector<Group> whole_groups_;
    std::vector<Slope> slopes_;  // one per counted edge
    // Vertices that are not all finite numbers are tested by PointInPolygon itself.
    std::vector<Vertex> unindexed_;
};
