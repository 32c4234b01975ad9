#pragma once
// The blocks a search visits, in walk order: the block chain from loc1st to loceof, or the
// locations of a list (a previous search's results, an area file). The walk only reads blocks; the
// search decides on each, and may let a chain walk jump to the block's SkipLink.
#include <cstdint>

#include "magscan/inventory/chain_loop_guard.h"
#include "magscan/inventory/inventory_file.h"
#include "magscan/inventory/inventory_records.h"
#include "magscan/inventory/location_list.h"

// Whether a walk reads each block's header text, or only checks that it lies in the file (for a
// search that tests no words of it).
enum class HeaderTextUse { Read, Checked };

class BlockWalk {
public:
    // A walk along the chain when `list` is null, else along the list.
    BlockWalk(InventoryFile& inventory, const InventoryHeader& header, LocationList* list,
              HeaderTextUse text_use = HeaderTextUse::Read)
        : inventory_(inventory), loceof_(header.loceof), next_(header.loc1st), list_(list), loop_guard_(list == nullptr),
          text_use_(text_use) {}

    // The next block: its location, its head and its header text (left as it was when the text is
    // only checked); false at the end of the walk. A chain that comes round to a block it visited
    // before is a SearchError.
    bool next(std::int32_t& location, BlockHead& head, HeaderText& text);
    // Continues a chain walk at the SkipLink of the block last read; a list walk goes on with its
    // next entry.
    void skip_ahead();
    // Whether the search read the track of the block last read. A chain walk that reads the
    // tracks of kInOrderBlocks blocks in a row, each the block after the one before in the file,
    // reads the file in order; one that passes a block over, or goes back, jumps. After a block
    // passed over, the next head is read alone when the walk does not read header texts.
    void track_read(bool read);
    bool in_order() const { return in_a_row_ >= kInOrderBlocks; }
    static constexpr int kInOrderBlocks = 4;

private:
    InventoryFile& inventory_;
    std::int32_t loceof_;
    std::int32_t next_;
    std::int32_t skip_link_ = 0;
    LocationList* list_;
    ChainLoopGuard loop_guard_;
    HeaderTextUse text_use_;
    std::int32_t last_location_ = 0;
    bool follows_ = false;  // a chain walk whose block last read lies further on than the one before
    int in_a_row_ = 0;
};
