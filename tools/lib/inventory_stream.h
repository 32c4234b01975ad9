#pragma once
// Writes an inventory whose track points arrive one at a time after the blocks have been planned,
// so that no track is ever held in memory: the caller first learns each survey's fields and the
// extent of its track (for example in a first pass over its input), then hands over the points in
// track order. Blocks lie in the file in input order.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tools/lib/inventory_writer.h"

namespace builder {

class InventoryStreamWriter {
public:
    // Plans the inventory, writes its header and the head of every block, and leaves room for the
    // points: tracks[i] describes the points that survey i will get; surveys[i].points is not read.
    // Throws InputError when the file cannot be created or the inventory cannot be laid out.
    InventoryStreamWriter(const std::string& path, const std::vector<SurveyInput>& surveys,
                          const std::vector<TrackExtent>& tracks, BuildOptions options);

    // Writes the next point of survey `index`.
    void Put(std::size_t index, const PointInput& point);

    // Ends every track and closes the file. Throws InputError when a survey got another number of
    // points than its track extent counted, or the file cannot be written.
    InventoryPlan Finish();

private:
    void write_at(std::int64_t offset, const std::uint8_t* bytes, std::size_t size);
    void flush();

    std::string path_;
    std::fstream file_;
    InventoryPlan plan_;
    std::vector<std::size_t> expected_;  // points planned per survey
    std::vector<std::size_t> written_;   // points written per survey
    // Points of neighbouring records are gathered here and written together.
    std::vector<std::uint8_t> pending_;
    std::int64_t pending_offset_ = 0;
};

}  // namespace builder
