/*
 * Measures how far apart closed rings lie, as the largest distance from a vertex to the nearest
 * edge, in planar degrees. DistanceFrom builds one EdgeGrid over the target ring and asks it about
 * each vertex of the other ring. RingDistance takes the larger of both directions. The grid files
 * each edge index under the cells it passes near. A query walks square rings of cells outward from
 * the point's cell and stops once no farther cell can hold a closer edge. A per-query stamp keeps
 * an edge filed in several cells from being measured twice.
 */
#include "tools/vector/ring_distance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace vector_tools {
namespace {

using criteria_tool::LonLat;
using criteria_tool::Ring;

// The point is projected onto line ab, and t is clamped to 0..1 so the nearest point stays on the
// segment. A zero-length edge measures to a. Example: p=(1,1), a=(0,0), b=(2,0) gives t=0.5, foot
// (1,0), distance 1.
double SegmentDistance(const LonLat& p, const LonLat& a, const LonLat& b) {
    const double dx = b.lon - a.lon, dy = b.lat - a.lat;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.lon - a.lon) * dx + (p.lat - a.lat) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.lon - (a.lon + t * dx), p.lat - (a.lat + t * dy));
}

// The edges of a ring by the grid cells they pass through.
class EdgeGrid {
public:
    // seen_ holds one stamp per edge. Each query raises stamp_ before looking, so the zeros set
    // here never match.
    explicit EdgeGrid(const Ring& ring) : ring_(ring), seen_(ring.size(), 0) {
        west_ = south_ = std::numeric_limits<double>::max();
        double east = std::numeric_limits<double>::lowest(), north = east;
        for (const LonLat& v : ring) {
            west_ = std::min(west_, v.lon);
            east = std::max(east, v.lon);
            south_ = std::min(south_, v.lat);
            north = std::max(north, v.lat);
        }
        // The floor of 1e-9 gives a ring lying on a line, or on one point, a nonzero cell size.
        const double width = std::max(east - west_, 1e-9), height = std::max(north - south_, 1e-9);
        // About as many cells as edges.
        cell_ = std::max(std::sqrt(width * height / static_cast<double>(ring.size())), std::max(width, height) / 4096.0);
        // The +1 gives a column to a vertex lying exactly on the east or north bound.
        columns_ = static_cast<std::int64_t>(width / cell_) + 1;
        rows_ = static_cast<std::int64_t>(height / cell_) + 1;
        cells_.resize(static_cast<std::size_t>(columns_ * rows_));
        for (std::size_t i = 0; i < ring.size(); ++i) add(i);
    }

    double distance(const LonLat& p) {
        ++stamp_;
        const std::int64_t column = column_of(p.lon), row = row_of(p.lat);
        double best = std::numeric_limits<double>::max();
        // reach is the farthest any grid cell lies from the point's cell, plus one. The walk can
        // then reach every cell even for a point outside the grid, where column or row is negative
        // or past the end.
        const std::int64_t reach = std::max({column, columns_ - column, row, rows_ - row}) + 1;
        // Cells outside the grid are skipped. Stamping an edge means a later cell that lists it
        // again costs nothing.
        const auto look = [&](std::int64_t c, std::int64_t w) {
            if (c < 0 || w < 0 || c >= columns_ || w >= rows_) return;
            for (std::uint32_t edge : cells_[static_cast<std::size_t>(w * columns_ + c)]) {
                if (seen_[edge] == stamp_) continue;
                seen_[edge] = stamp_;
                best = std::min(best, SegmentDistance(p, ring_[edge], ring_[(edge + 1) % ring_.size()]));
            }
        };
        for (std::int64_t r = 0; r <= reach; ++r) {
            // The cells r away from the point's cell: two rows and two columns.
            for (std::int64_t c = column - r; c <= column + r; ++c) {
                look(c, row - r);
                if (r > 0) look(c, row + r);
            }
            // The side columns leave out their end rows, because the loop above already covered
            // those corner cells.
            for (std::int64_t w = row - r + 1; w <= row + r - 1; ++w) {
                look(column - r, w);
                look(column + r, w);
            }
            // Cells farther out than this ring lie at least r cells away.
            if (best <= static_cast<double>(r) * cell_) break;
        }
        return best;
    }

private:
    // floor, not truncation, so a point west or south of the grid gets a negative index instead of
    // falling into cell 0.
    std::int64_t column_of(double lon) const { return static_cast<std::int64_t>(std::floor((lon - west_) / cell_)); }
    std::int64_t row_of(double lat) const { return static_cast<std::int64_t>(std::floor((lat - south_) / cell_)); }

    // add files one edge at a time, so a cell that already holds this edge holds it last. The
    // back() check therefore keeps each edge once per cell.
    void put(std::int64_t column, std::int64_t row, std::uint32_t edge) {
        if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
        auto& cell = cells_[static_cast<std::size_t>(row * columns_ + column)];
        if (cell.empty() || cell.back() != edge) cell.push_back(edge);
    }

    // Samples the edge at half a cell and puts it into each sample's cell and its neighbours, which
    // hold every cell the edge passes through.
    void add(std::size_t index) {
        const LonLat& a = ring_[index];
        const LonLat& b = ring_[(index + 1) % ring_.size()];
        const double length = std::hypot(b.lon - a.lon, b.lat - a.lat);
        // Samples lie at most half a cell apart. Example: an edge 3 cells long gives 3/0.5 + 1 = 7
        // steps, so 8 samples.
        const auto steps = static_cast<std::int64_t>(length / (cell_ / 2.0)) + 1;
        std::int64_t last_column = -1, last_row = -1;
        for (std::int64_t s = 0; s <= steps; ++s) {
            const double t = static_cast<double>(s) / static_cast<double>(steps);
            const std::int64_t column = column_of(a.lon + t * (b.lon - a.lon)), row = row_of(a.lat + t * (b.lat - a.lat));
            if (column == last_column && row == last_row) continue;
            last_column = column;
            last_row = row;
            // The 3 by 3 neighbourhood covers the cells an edge clips between two samples.
            for (std::int64_t dc = -1; dc <= 1; ++dc)
                for (std::int64_t dr = -1; dr <= 1; ++dr) put(column + dc, row + dr, static_cast<std::uint32_t>(index));
        }
    }

    // This is a reference: the ring must outlive the grid.
    const Ring& ring_;
    double west_ = 0.0, south_ = 0.0, cell_ = 1.0;
    std::int64_t columns_ = 1, rows_ = 1;
    std::vector<std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t stamp_ = 0;
};

}  // namespace

// An empty ring on either side measures 0. Only the vertices of `from` are measured, never points
// along its edges.
double DistanceFrom(const Ring& from, const Ring& to) {
    if (from.empty() || to.empty()) return 0.0;
    EdgeGrid grid(to);
    double largest = 0.0;
    for (const LonLat& vertex : from) largest = std::max(largest, grid.distance(vertex));
    return largest;
}

// Both directions are needed: one ring's vertices may all lie on the other while the other bulges
// away from it.
double RingDistance(const Ring& a, const Ring& b) { return std::max(DistanceFrom(a, b), DistanceFrom(b, a)); }

}  // namespace vector_tools
