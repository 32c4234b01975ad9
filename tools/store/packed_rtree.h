#pragma once
// An R-tree built bottom-up while the points arrive, in the node layout of SQLite's R-tree
// module, so that the spatial index of millions of points costs one write per node instead of
// one tree insertion per point: leaves are filled with the points in their order (a track's
// neighbouring records lie close together), each full node becomes a cell of a node one level up.
// Memory holds one node per level.
#include <array>
#include <cstdint>
#include <vector>

namespace record_store {

// Where the nodes go: the three tables behind an R-tree (node blobs, the leaf of each entry, the
// parent of each node).
class RtreeTables {
public:
    virtual ~RtreeTables() = default;
    virtual void node(std::int64_t number, const std::vector<std::uint8_t>& blob) = 0;
    virtual void leaf_of(std::int64_t id, std::int64_t leaf) = 0;
    virtual void parent_of(std::int64_t node, std::int64_t parent) = 0;
};

class PackedRtree {
public:
    // Cells per node and the size of a node's blob, as SQLite lays out a two-dimensional R-tree.
    static constexpr int kMaxCells = 51;
    static constexpr int kCellBytes = 8 + 4 * 4;
    static constexpr int kNodeBytes = 4 + kCellBytes * kMaxCells;

    explicit PackedRtree(RtreeTables& tables) : tables_(tables) {}

    // Adds an entry whose box is the point (x, y), rounded outward to single precision.
    void add(std::int64_t id, double x, double y);
    // Writes the partly filled nodes and the root (node 1, which holds the tree's depth).
    void finish();

private:
    struct Cell {
        std::int64_t id;
        std::array<float, 4> box;  // min x, max x, min y, max y
    };
    struct Level {
        std::vector<Cell> cells;
        bool emitted = false;  // a node of this level has been written
    };

    void push(std::size_t level, const Cell& cell);
    void emit(std::size_t level);
    void write(std::int64_t number, std::size_t level, int depth);

    RtreeTables& tables_;
    std::vector<Level> levels_;
    std::int64_t next_node_ = 2;  // node 1 is the root, written last
};

}  // namespace record_store
