// The walk over an inventory held in memory: the chain wherever the blocks lie, jumps to a
// SkipLink, a walk along a list of locations, and a chain that goes round.
#include "magscan/inventory/block_walk.h"

#include <gtest/gtest.h>

#include <sstream>

#include "magscan/format/search_error.h"
#include "magscan/inventory/little_endian.h"
#include "tests/magscan/support/parsed_criteria.h"
#include "tools/lib/inventory_text.h"
#include "tools/lib/inventory_writer.h"

namespace {

// Seven one-point surveys of four projects, placed in the file in a shuffled order.
struct MemoryInventory {
    MemoryInventory() {
        std::string text;
        for (const char* keld : {"BB010002", "AA000001", "BB010001", "AA000002", "CC000001", "AA000003", "BB020001"})
            text += std::string("SURVEY ") + keld +
                    "\nIDENT X\nADDED 1\nAVAIL 1\nVOLUME 0101\nFILE F\nYEARS 1 2\nPOINT 1 1 022000 1\nEND\n";
        std::istringstream in(text);
        input = builder::ReadInventoryText(in, "surveys.txt", Family::Aro);
        builder::BuildOptions options;
        options.order = builder::FileOrder::Shuffled;
        options.seed = 7;
        std::ostringstream out;
        plan = builder::WriteInventory(input, options, out);
        const std::string written = out.str();
        bytes.assign(written.begin(), written.end());
    }
    std::int32_t location(const std::string& keld) const {
        for (std::size_t i = 0; i < input.surveys.size(); ++i)
            if (input.surveys[i].keld == keld) return plan.blocks[i].location;
        return -1;
    }

    builder::InventoryInput input;
    builder::InventoryPlan plan;
    std::vector<std::uint8_t> bytes;
};

// The KELD numbers a walk visits; `skip` names the blocks after which it takes the SkipLink.
std::vector<std::string> Visited(InventoryFile& inventory, LocationList* list, const std::vector<std::string>& skip = {},
                                 HeaderTextUse text_use = HeaderTextUse::Read) {
    const InventoryHeader header = inventory.read_header();
    BlockWalk walk(inventory, header, list, text_use);
    std::vector<std::string> visited;
    std::int32_t location = 0;
    BlockHead head;
    HeaderText text;
    while (walk.next(location, head, text) && visited.size() < 20) {
        visited.push_back(head.keld);
        walk.track_read(false);
        if (std::find(skip.begin(), skip.end(), head.keld) != skip.end()) walk.skip_ahead();
    }
    return visited;
}

}  // namespace

TEST(BlockWalk, FollowsTheChainAndItsSkipLinks) {
    const MemoryInventory memory;
    InventoryFile inventory;
    inventory.open_bytes("memory.inv", memory.bytes, 24);
    EXPECT_EQ(Visited(inventory, nullptr),
              (std::vector<std::string>{"AA000001", "AA000002", "AA000003", "BB010001", "BB010002", "BB020001",
                                        "CC000001"}));
    // A skip goes to the first block of another four-character project.
    EXPECT_EQ(Visited(inventory, nullptr, {"AA000001", "BB010001"}),
              (std::vector<std::string>{"AA000001", "BB010001", "BB020001", "CC000001"}));
    // A walk that only checks the header texts, and so reads heads alone, goes the same way.
    EXPECT_EQ(Visited(inventory, nullptr, {"AA000001", "BB010001"}, HeaderTextUse::Checked),
              (std::vector<std::string>{"AA000001", "BB010001", "BB020001", "CC000001"}));
}

TEST(BlockWalk, AListWalkVisitsTheListedBlocksAndNeverSkips) {
    const MemoryInventory memory;
    InventoryFile inventory;
    inventory.open_bytes("memory.inv", memory.bytes, 24);
    TextInput file;
    file.open_text("aro00101.are", FileText({fixed::I(memory.location("CC000001"), 7),
                                             fixed::I(memory.location("AA000002"), 7), "99999999 99999999"}));
    LocationList list(file, ListedLocation::InLocationLine);
    EXPECT_EQ(Visited(inventory, &list, {"CC000001"}), (std::vector<std::string>{"CC000001", "AA000002"}));
}

TEST(BlockWalk, AChainThatGoesRoundIsAnError) {
    MemoryInventory memory;
    // The third block of the chain leads back to the first.
    const std::int32_t third = memory.location("AA000003");
    little_endian::put_i4(memory.bytes.data() + (third - 1) * 24 + 8, memory.location("AA000001"));
    InventoryFile inventory;
    inventory.open_bytes("memory.inv", memory.bytes, 24);
    try {
        Visited(inventory, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const SearchError& error) {
        EXPECT_EQ(error.caption, "INVENTORY ERROR!");
        EXPECT_TRUE(error.message.starts_with("ERROR, the block chain of memory.inv loops at location ")) << error.message;
    }
}
