/*
 * Writes an inventory in which every block's place is fixed before any track point arrives, so
 * points can go straight to their final records. The constructor plans the blocks in input order,
 * writes a zeroed first record and the head of every block. Put then writes each point at its
 * place and counts it, and Finish ends every track and writes the real header last. All writes
 * pass through write_at, which merges writes that follow on from each other and flushes them in
 * one seek and write.
 */
#include "tools/lib/inventory_stream.h"

#include "magscan/inventory/inventory_layout.h"

namespace builder {
namespace {

constexpr std::size_t kPendingBytes = std::size_t{1} << 20;

// Locations count records from 1, so location 1 starts at byte 0 and location 2 starts at byte
// kRecordLength.
std::int64_t RecordOffset(std::int64_t location) { return (location - 1) * kRecordLength; }

// Record of point `number` (from 1) of the block at `location`.
std::int64_t PointOffset(std::int32_t location, std::size_t number) {
    // Point 1 lands in the record just after the kFirstTrackRecord head records of the block.
    // Point count+1 holds the end-of-track record that Finish writes.
    return RecordOffset(location + inventory_layout::kFirstTrackRecord - 1 + static_cast<std::int64_t>(number));
}

}  // namespace

InventoryStreamWriter::InventoryStreamWriter(const std::string& path, const std::vector<SurveyInput>& surveys,
                                             const std::vector<TrackExtent>& tracks, BuildOptions options)
    : path_(path), written_(surveys.size(), 0) {
    std::vector<std::string> kelds;
    for (const auto& survey : surveys) kelds.push_back(survey.keld);
    for (const auto& track : tracks) expected_.push_back(track.point_count());
    // With input order, blocks lie one after another by survey index, so a survey's points and the
    // next survey's head sit in neighbouring records.
    options.order = FileOrder::Input;  // points of consecutive surveys then go out in one stream
    plan_ = PlanInventory(kelds, expected_, options);

    file_.open(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file_) throw InputError("cannot create " + path);
    // The header is written last: until then the file reads as an inventory of no known version,
    // which the search refuses, should the import stop half-way.
    const std::array<std::uint8_t, kRecordLength> unfinished{};
    write_at(0, unfinished.data(), unfinished.size());
    for (std::size_t index : plan_.file_order) {
        const BlockPlan& block = plan_.blocks[index];
        const auto head = EncodeBlockHead(surveys[index], tracks[index], block, options.family);
        write_at(RecordOffset(block.location), head.data(), head.size());
    }
    pending_.reserve(kPendingBytes);
}

void InventoryStreamWriter::Put(std::size_t index, const PointInput& point) {
    // The count goes up even past the plan, so Finish can report how many points really arrived.
    const std::size_t number = ++written_[index];
    if (number > expected_[index]) return;  // reported by Finish
    const auto record = EncodeTrackPoint(static_cast<std::int32_t>(number), point);
    write_at(PointOffset(plan_.blocks[index].location, number), record.data(), record.size());
}

InventoryPlan InventoryStreamWriter::Finish() {
    for (std::size_t index = 0; index < expected_.size(); ++index) {
        if (written_[index] != expected_[index])
            throw InputError(path_ + ": survey " + std::to_string(index + 1) + " was planned with " +
                             std::to_string(expected_[index]) + " points but got " + std::to_string(written_[index]) +
                             " (did the input change while it was read?)");
        // The end-of-track record goes right after the last planned point.
        const std::size_t number = expected_[index] + 1;
        const auto end = EncodeTrackEnd(static_cast<std::int32_t>(number));
        write_at(PointOffset(plan_.blocks[index].location, number), end.data(), end.size());
    }
    const auto header = EncodeHeader(plan_.header);
    write_at(0, header.data(), header.size());
    flush();
    file_.close();
    if (!file_) throw InputError("cannot write " + path_);
    return plan_;
}

void InventoryStreamWriter::write_at(std::int64_t offset, const std::uint8_t* bytes, std::size_t size) {
    // The new bytes join the buffer only when they start exactly where the buffered bytes end. Any
    // other offset first flushes what is buffered.
    const bool continues = offset == pending_offset_ + static_cast<std::int64_t>(pending_.size());
    // A single write larger than the limit still goes into the empty buffer after the flush, so
    // the buffer can grow past kPendingBytes once.
    if (!continues || pending_.size() + size > kPendingBytes) {
        flush();
        pending_offset_ = offset;
    }
    pending_.insert(pending_.end(), bytes, bytes + size);
}

void InventoryStreamWriter::flush() {
    if (pending_.empty()) return;
    file_.seekp(pending_offset_);
    file_.write(reinterpret_cast<const char*>(pending_.data()), static_cast<std::streamsize>(pending_.size()));
    if (!file_) throw InputError("cannot write " + path_);
    // Moving the offset to the end of what was written lets a write that follows on from it start
    // a new run without another seek.
    pending_offset_ += static_cast<std::int64_t>(pending_.size());
    pending_.clear();
}

}  // namespace builder
