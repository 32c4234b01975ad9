// Writes every track point of an inventory, in the order the search walks them, as a binary file of
// single-precision longitude and latitude pairs in degrees (as the search takes them), for running
// the same points through other programs in the search benchmark.
//
//   export_track_points INVENTORY OUTPUT
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "magscan/format/search_error.h"
#include "magscan/geometry/polygon_screen.h"
#include "magscan/inventory/block_walk.h"
#include "magscan/inventory/inventory_file.h"
#include "magscan/inventory/inventory_layout.h"
#include "magscan/inventory/little_endian.h"

namespace {

using namespace inventory_layout;

// Appends the track of the block at `location`; the number of points written.
std::int64_t ExportTrack(InventoryFile& inventory, std::int32_t location, std::vector<float>& pairs,
                         std::ofstream& out) {
    std::int64_t written = 0;
    std::int64_t record = location + kFirstTrackRecord;
    while (true) {
        const InventoryFile::RecordRun run = inventory.track_records(record);
        if (run.count == 0) throw SearchError("the track at location " + std::to_string(location) + " has no end", "");
        pairs.clear();
        bool ended = false;
        for (std::int64_t i = 0; i < run.count && !ended; ++i) {
            const std::uint8_t* point = run.data + i * kRecordLength;
            ended = std::memcmp(point + kPointCodeByte, "999999", kPointCodeLength) == 0;
            if (ended) break;
            pairs.push_back(StoredDegrees(little_endian::i4(point + kLongitudeByte)));
            pairs.push_back(StoredDegrees(little_endian::i4(point + kLatitudeByte)));
        }
        out.write(reinterpret_cast<const char*>(pairs.data()), static_cast<std::streamsize>(pairs.size() * sizeof(float)));
        written += static_cast<std::int64_t>(pairs.size() / 2);
        if (ended) return written;
        record += run.count;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: export_track_points INVENTORY OUTPUT\n"
                     "Writes every track point of the inventory as float32 longitude, latitude pairs.\n";
        return argc == 2 ? 0 : 2;
    }
    InventoryFile inventory;
    if (!inventory.open(argv[1], kRecordLength)) {
        std::cerr << "cannot open " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    try {
        const InventoryHeader header = inventory.read_header();
        BlockWalk walk(inventory, header, nullptr);
        std::int32_t location = 0;
        BlockHead head;
        HeaderText text;
        std::vector<float> pairs;
        std::int64_t points = 0;
        while (walk.next(location, head, text)) points += ExportTrack(inventory, location, pairs, out);
        out.close();
        if (!out) {
            std::cerr << "cannot write " << argv[2] << "\n";
            return 1;
        }
        std::cout << points << " points\n";
    } catch (const SearchError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
