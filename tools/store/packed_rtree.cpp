/*
 * Builds an R-tree bottom up, one point at a time, as fixed-size nodes in the layout of SQLite's
 * R-tree module, and hands the nodes and their leaf and parent links to tables_. add puts a
 * point's box on level 0. Whenever a level fills to kMaxCells, its cells are written as a node,
 * and the box around them moves up one level as a single cell. finish writes what remains level by
 * level and turns the last level's cells into node 1, the root.
 */
#include "tools/store/packed_rtree.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace record_store {
namespace {

// SQLite's R-tree keeps single-precision boxes that must hold the double-precision ones.
float Down(double value) {
    float rounded = static_cast<float>(value);
    // Rounding to nearest can land above the value, so one step down keeps the float box around
    // it: Down(x) <= x <= Up(x).
    if (static_cast<double>(rounded) > value) rounded = std::nextafter(rounded, -INFINITY);
    return rounded;
}

float Up(double value) {
    float rounded = static_cast<float>(value);
    if (static_cast<double>(rounded) < value) rounded = std::nextafter(rounded, INFINITY);
    return rounded;
}

void PutBigEndian(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i, value >>= 8) at[i] = static_cast<std::uint8_t>(value & 0xFF);
}

void PutFloat(std::uint8_t* at, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutBigEndian(at, bits, 4);
}

}  // namespace

// A point becomes a degenerate box, with x and y each widened to the floats on either side of
// them.
void PackedRtree::add(std::int64_t id, double x, double y) { push(0, {id, {Down(x), Up(x), Down(y), Up(y)}}); }

void PackedRtree::push(std::size_t level, const Cell& cell) {
    if (levels_.size() <= level) levels_.resize(level + 1);
    levels_[level].cells.push_back(cell);
    if (levels_[level].cells.size() == static_cast<std::size_t>(kMaxCells)) emit(level);
}

void PackedRtree::emit(std::size_t level) {
    const std::int64_t number = next_node_++;
    // Only the root carries the tree's depth; every other node gets 0 in those bytes.
    write(number, level, 0);
    std::vector<Cell>& cells = levels_[level].cells;
    Cell parent{number, cells.front().box};
    for (const Cell& cell : cells) {
        parent.box[0] = std::min(parent.box[0], cell.box[0]);
        parent.box[1] = std::max(parent.box[1], cell.box[1]);
        parent.box[2] = std::min(parent.box[2], cell.box[2]);
        parent.box[3] = std::max(parent.box[3], cell.box[3]);
    }
    cells.clear();
    levels_[level].emitted = true;
    push(level + 1, parent);
}

void PackedRtree::write(std::int64_t number, std::size_t level, int depth) {
    static const std::vector<Cell> kNoCells;
    const std::vector<Cell>& cells = levels_.empty() ? kNoCells : levels_[level].cells;
    // Each node is kNodeBytes, zero-filled: a 2-byte big-endian depth, a 2-byte cell count, then
    // per cell an 8-byte id and four floats in the order min x, max x, min y, max y.
    std::vector<std::uint8_t> blob(kNodeBytes, 0);
    PutBigEndian(blob.data(), static_cast<std::uint64_t>(depth), 2);
    PutBigEndian(blob.data() + 2, cells.size(), 2);
    std::uint8_t* at = blob.data() + 4;
    for (const Cell& cell : cells) {
        PutBigEndian(at, static_cast<std::uint64_t>(cell.id), 8);
        for (int k = 0; k < 4; ++k) PutFloat(at + 8 + 4 * k, cell.box[k]);
        at += kCellBytes;
        // Level 0 cells are points, recorded with their leaf node; higher cells are nodes,
        // recorded with their parent.
        if (level == 0)
            tables_.leaf_of(cell.id, number);
        else
            tables_.parent_of(cell.id, number);
    }
    tables_.node(number, blob);
}

void PackedRtree::finish() {
    // Below the top level every partly filled node is written and passed up; the top level has
    // never been written, and its cells make the root.
    for (std::size_t level = 0; level < levels_.size(); ++level) {
        const bool top = level + 1 == levels_.size();
        if (top && !levels_[level].emitted) {
            // The top level's cells fit in one node and become the root, with the level's index as
            // its depth: a top at level 2 gives depth 2.
            write(1, level, static_cast<int>(level));
            return;
        }
        // Emitting a partly filled level pushes its parent cell upward, possibly adding the level
        // the loop reaches next.
        if (!levels_[level].cells.empty()) emit(level);
    }
    // Reached only when nothing was added and there are no levels, so write uses its empty cell
    // list.
    write(1, 0, 0);  // no entry: an empty root
}

}  // namespace record_store
