#pragma once
// Lays an inventory out in records: the chain in ascending KELD-number order, each block's
// location, next location and SkipLink, the header record; and writes the inventory and the
// codes file. Blocks can be placed in the file in another order than the chain's.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "magscan/inventory/inventory_codec.h"
#include "magscan/inventory/inventory_records.h"
#include "tools/lib/survey_input.h"
#include "tools/lib/track_geometry.h"

namespace builder {

enum class FileOrder {
    Chain,     // blocks lie in the file in chain order
    Input,     // as the input lists them
    Reversed,  // the chain's order reversed
    Shuffled,  // a shuffle of the chain's order, repeatable by its seed
};

struct BuildOptions {
    Family family = Family::Aro;
    std::int32_t version = 40;
    bool sorted = true;  // false writes loc1st 0, the mark of an inventory not yet sorted
    FileOrder order = FileOrder::Chain;
    std::uint32_t seed = 1;
    std::int32_t date_sorted = 0;  // YYYYMMDD
};

struct BlockPlan {
    std::int32_t location = 0;
    std::int32_t next = 0;  // next block in chain order, loceof after the last
    std::int32_t skip = 0;  // SkipLink: first following block with other four leading KELD characters
};

struct InventoryPlan {
    InventoryHeader header;
    std::vector<BlockPlan> blocks;        // by input index
    std::vector<std::size_t> chain;       // input indices in chain order
    std::vector<std::size_t> file_order;  // input indices in the order the blocks lie in the file
};

inline constexpr int kRecordLength = inventory_layout::kRecordLength;

// Records of a block with this many track points (the point ending the track not counted).
std::int64_t BlockRecords(std::size_t point_count);

// Plans an inventory of blocks with these KELD numbers and point counts (by input index).
// Throws InputError when the inventory needs more records than a location can address.
InventoryPlan PlanInventory(const std::vector<std::string>& kelds, const std::vector<std::size_t>& point_counts,
                            const BuildOptions& options);

using TrackPointRecord = std::array<std::uint8_t, kRecordLength>;

// The records of one block, ready to be written at plan.location.
std::vector<std::uint8_t> EncodeBlock(const SurveyInput& survey, const BlockPlan& plan, Family family);
// The records of a block before its track points (kFirstTrackRecord of them), for writers that
// put the points in afterwards; `track` stands for the points, which `survey` need not hold.
// Throws InputError when the track covers more 10-degree squares than the block holds.
std::vector<std::uint8_t> EncodeBlockHead(const SurveyInput& survey, const TrackExtent& track, const BlockPlan& plan,
                                          Family family);
// Track point `number` (counted from 1) and the point that ends a track of number - 1 points.
TrackPointRecord EncodeTrackPoint(std::int32_t number, const PointInput& point);
TrackPointRecord EncodeTrackEnd(std::int32_t number);

// Writes the whole inventory in file order and returns its plan.
InventoryPlan WriteInventory(const InventoryInput& input, const BuildOptions& options, std::ostream& out);
// The codes file: one line per project (code A4, one blank, name A15), then the "ZZZZ" line.
void WriteCodes(const InventoryInput& input, std::ostream& out);

// The family of a data base code ("aro..." or "trk..."); throws InputError for any other.
Family FamilyOf(const std::string& database);

struct BuiltFiles {
    std::string inventory;  // folder + data base code blank-padded to 6 + ".inv"
    std::string codes;      // the same with ".cod"
    InventoryPlan plan;
};

// `folder` + the data base code blank-padded to 6 characters, the name of its files without ".inv"
// or ".cod".
std::string InventoryFileBase(const std::string& folder, const std::string& database);

// Writes the inventory and the codes file for `database` into `folder` (which must exist).
// options.family is taken from the data base code.
BuiltFiles WriteInventoryFiles(const InventoryInput& input, const std::string& folder, const std::string& database,
                               BuildOptions options);

// Reads an input file (see inventory_text.h).
InventoryInput ReadInventoryFile(const std::string& path, Family family);

}  // namespace builder
