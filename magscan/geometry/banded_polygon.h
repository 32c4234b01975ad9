#pragma once
// One polygon with its edges sorted once into latitude bands, and each band into cells of equal
// longitude, for testing many points against it. A cell keeps whether an odd number of its band's
// edges lie wholly west of it, and lists only the edges that come into it, so a point far from
// every edge is answered by its cell alone, however many edges its band holds (a comb's teeth, a
// star's spikes, a tangled star's crossing edges). An edge that begins or ends inside a band
// counts at only some of its latitudes; west of a cell, the edges meeting at a vertex inside the
// band count together as one, so what they add to the cell's parity depends on the latitude only
// where a chain of them ends inside the band (beside an edge too flat to count), and the cell
// lists that latitude. A listed cell's record names up to two of these lanes itself, and a
// crowded cell's lanes lie in a list of their own; the lanes a point meets are tested two or four
// at a time, each exactly as the crossing test tests an edge, without a branch on any of them, so
// that a point near an edge costs a few more instructions rather than a mispredicted branch. The
// grid's rows and columns are chosen per polygon to leave few lanes in each cell within a memory
// allowance that grows with the number of edges. The answer is exactly that of PointInPolygon for
// every point: the same edges are skipped as too flat, the same crossings are computed the same
// way, and every shortcut only decides what that computation would.
#include <cstdint>
#include <map>
#include <vector>

#include "magscan/geometry/area_polygon.h"

class BandedPolygon {
public:
    // Copies what it needs: the polygon need not outlive the index. Its grid may take 8 bytes for
    // each of `least_cells`, and more for a polygon of many edges (less per edge when least_cells
    // is below kLeastCells); it takes less where more would hardly spare a point any work.
    explicit BandedPolygon(const AreaPolygon& polygon, std::size_t least_cells = kLeastCells);
    // Room enough that few cells of a polygon of a few dozen edges list one (256 KB).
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

    // The index's size, for the benchmarks and the tests.
    int band_count() const { return static_cast<int>(bands_.size()); }
    int column_count() const { return columns_; }
    int entry_count() const { return static_cast<int>(entries_); }
    // The bytes the index takes.
    std::size_t memory_bytes() const;
    // The entries listed in the cell of a point (none outside the envelope).
    int cell_entries(float Lat, float Lon) const;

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
    // A band: the place in whole_groups_ of all its edges when they fit one group, else -1.
    struct Band {
        std::int32_t whole;
    };
    // Sixty-four cells of the grid (band by band, column by column): for each, whether an odd
    // number of the band's edges lie wholly west of it at every latitude of the band, and whether
    // it has a record in records_; the listed cells before them, so that the many cells that list
    // nothing take no more room than these bits.
    struct Cells {
        std::uint64_t odd, listed;
        std::uint32_t listed_before;
    };
    // The place in records_ of the cell at `bit` of these, when it is listed.
    static std::size_t RecordPlace(const Cells& cells, unsigned bit);
    // A crossing a cell may count: an edge, counted at Lat in (lo_lat, hi_lat] where its computed
    // crossing lies west of the point; or a latitude (lo_lat), above which the parity of the edges
    // west of the cell flips, kept as a crossing at minus infinity from there up. The first lane
    // counts at no latitude. Every lane is tested the same way, without a branch.
    struct Lane {
        double slope;  // infinite for an edge along a meridian, whose crossing is then its longitude
        float lo_lat, hi_lat, lo_lon, unused;
    };
    // A listed cell's record: the places in lanes_ of up to two lanes (the larger in the low half,
    // lane 0 where there is none), or kCrowded and the place in crowd_ of a longer list: its
    // length, then its lanes, filled up with lane 0 to a multiple of four.
    static constexpr std::uint32_t kCrowded = 1u << 31;
    static constexpr std::uint32_t kHighLanes = 1u << 15;  // lanes the high half can hold

    struct Edge;
    struct Entry;
    struct Layout;
    void build(const AreaPolygon& polygon, std::size_t least_cells);
    void set_bands(std::size_t bands);
    void band_limits(std::vector<float>& floor, std::vector<float>& top) const;
    template <typename Visit>
    void for_each_entry(const std::vector<Edge>& edges, const std::vector<float>& floor, const std::vector<float>& top,
                        Visit visit) const;
    Layout choose_layout(const std::vector<Edge>& edges, std::size_t allowance);
    void set_columns(std::size_t columns);
    void store_whole(std::size_t band, const std::vector<Entry>& entries);
    void store_cells(std::size_t band, float floor, float top, const std::vector<Entry>& entries,
                     std::map<float, std::uint16_t>& flip_lanes);
    void store_record(std::vector<std::uint16_t>& lanes);
    int column_of(float x) const;
    std::size_t cell_of(float Lat, float x) const;
    bool pair_odd(std::uint32_t record, float Lat, float x) const;
    bool crowd_odd(std::uint32_t record, float Lat, float x) const;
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
    float last_column_ = 0.0f;
    // Whether so many cells list lanes that every point tests its cell's record: for points spread
    // evenly, a branch on whether the cell lists any would be mispredicted too often.
    bool branch_free_ = false;
    std::vector<Cells> cells_;
    std::vector<std::uint32_t> records_;  // record 0 for every cell that lists nothing, then one per listed cell
    std::vector<std::uint16_t> crowd_;
    std::vector<Lane> lanes_;  // lane 0, then one per counted edge, then the latitudes of flips
    std::size_t entries_ = 0;  // lanes listed over all cells
    std::vector<Group> whole_groups_;
    // Vertices that are not all finite numbers are tested by PointInPolygon itself.
    std::vector<Vertex> unindexed_;
};
