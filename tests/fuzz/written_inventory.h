#pragma once
// The check on an inventory the tools wrote: the search's reader walks its chain from the header
// and streams every block's track to its end point without an error.
#include "magscan/format/search_error.h"
#include "magscan/geometry/polygon_screen.h"
#include "magscan/inventory/block_walk.h"
#include "magscan/inventory/track_mileage.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

inline void WalkWrittenInventory(InventoryFile& inventory, Family family) {
    try {
        const std::vector<AreaPolygon> no_polygons;
        const PolygonScreen screen(no_polygons);
        BlockWalk walk(inventory, inventory.read_header(), nullptr);
        std::int32_t location = 0;
        BlockHead head;
        HeaderText text;
        while (walk.next(location, head, text)) {
            inventory.read_block_body(location, family);
            inventory.read_squares(location, family);
            TrackMeasure measure(screen);
            for (std::int64_t record = location + inventory_layout::kFirstTrackRecord;;) {
                const InventoryFile::RecordRun points = inventory.track_records(record);
                Check(points.count > 0, "a written track without its end point");
                if (measure.take(points.data, points.count)) break;
                record += points.count;
            }
        }
    } catch (const SearchError& error) {
        Fail("a written inventory that the search cannot walk", error.message);
    }
}

}  // namespace fuzz
