#include "magscan/inventory/inventory_file.h"

#include <algorithm>
#include <cstring>

#include "magscan/format/captions.h"
#include "magscan/format/search_error.h"
#include "magscan/inventory/inventory_codec.h"
#include "platform/mapped_file.h"
#include "platform/positioned_file.h"

using namespace inventory_layout;

namespace {

class FileSource final : public InventoryFile::Source {
public:
    bool open(const std::string& path) { return file_.open(path); }
    std::int64_t size() const override { return file_.size(); }
    bool read_at(std::int64_t offset, std::uint8_t* destination, std::size_t count) const override {
        return file_.read_at(offset, destination, count);
    }

private:
    platform::PositionedFile file_;
};

class MemorySource final : public InventoryFile::Source {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    bool read_at(std::int64_t offset, std::uint8_t* destination, std::size_t count) const override {
        if (offset < 0 || offset > size() || count > static_cast<std::size_t>(size() - offset)) return false;
        if (count > 0) std::memcpy(destination, bytes_.data() + offset, count);
        return true;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// A block's records up to its header text take 2,184 bytes; the rest of the window holds the first
// points of its track, all of a very short one. A small window keeps the reads of a walk that passes
// most blocks over small, and a walk through short blocks then reads each track where the window
// ended, so it is seen to read in order and reads ahead in big pieces. (With 8 KB, a polygon search
// over the 1.1 GB benchmark inventory took 0.09 s against 0.08 s, and one through 64,000 surveys of
// 30 to 80 points 0.16 s against 0.09 s, on two cores.)
constexpr std::size_t kWindowBytes = 2560;
// The records before the header text: all that the pre-filters read. Copying a tenth of the window
// from the file cache took a tenth off the processor time of a polygon search that passes nine
// blocks in ten over (91 ms against 100 on one thread).
constexpr std::size_t kHeadAloneBytes = std::size_t{inventory_layout::kHeaderTextRecord} * inventory_layout::kRecordLength;
// Fresh memory costs a page fault per page, so the track buffer stays small and is made only when
// a search first reads a track.
constexpr std::size_t kTrackBufferBytes = std::size_t{1} << 18;
constexpr std::int64_t kFirstTrackPieceBytes = std::int64_t{1} << 15;
// A reader that reads this many track pieces in a row, each where the last read ended, reads the
// file in order: its tracks then stream through a ring of pieces read ahead on a second thread. A
// walk that jumps (a search that passes most surveys over, a list walk) reads in place, so that
// nothing it passes over is read.
constexpr int kInOrderReadsBeforeReadAhead = 4;
constexpr std::size_t kPieceBytes = kTrackBufferBytes;
constexpr int kPieces = 8;
// Mapped pages passed by the walk are given back this many bytes at a time.
constexpr std::int64_t kReleaseBytes = std::int64_t{4} << 20;

}  // namespace

InventoryFile::InventoryFile() = default;
InventoryFile::~InventoryFile() = default;

bool InventoryFile::open(const std::string& path, int record_length) {
    close();
    path_ = path;
    record_length_ = record_length;
    auto file = std::make_unique<FileSource>();
    if (record_length <= 0 || !file->open(path)) return false;
    // A file that cannot be mapped is read in place throughout.
    auto map = std::make_shared<platform::MappedFile>();
    if (map->open(path) && map->size() == file->size() && map->data()) map_ = std::move(map);
    source_ = std::move(file);
    start(source_->size());
    return true;
}

std::unique_ptr<InventoryFile> InventoryFile::sibling() const {
    auto reader = std::make_unique<InventoryFile>();
    reader->source_ = source_;
    reader->map_ = map_;
    reader->path_ = path_;
    reader->record_length_ = record_length_;
    reader->reads_ahead_ = false;
    if (source_) reader->start(source_->size());
    return reader;
}

void InventoryFile::read_in_order(bool in_order) {
    mapped_ = in_order && map_ != nullptr;
    if (mapped_ && !advised_) {
        map_->advise(platform::MappedFile::Access::Sequential);
        advised_ = true;
    }
}

void InventoryFile::release_before(std::int32_t location) {
    if (!map_) return;
    const std::int64_t end = std::min<std::int64_t>(std::max<std::int64_t>(0, location - 1) * record_length_, map_->size());
    if (end - released_until_ < kReleaseBytes) return;
    map_->drop(released_until_, end - released_until_);
    released_until_ = end;
}

void InventoryFile::open_bytes(std::string name, std::vector<std::uint8_t> bytes, int record_length) {
    open_source(std::move(name), std::make_shared<MemorySource>(std::move(bytes)), record_length);
}

void InventoryFile::open_source(std::string name, std::shared_ptr<const Source> source, int record_length) {
    close();
    path_ = std::move(name);
    record_length_ = record_length;
    source_ = std::move(source);
    start(source_->size());
}

void InventoryFile::start(std::int64_t size) {
    records_ = record_length_ > 0 ? size / record_length_ : 0;
    window_.bytes.resize(kWindowBytes);
}

void InventoryFile::close() {
    // The read-ahead thread reads from the source, so it ends first.
    ahead_.reset();
    piece_ = {};
    source_.reset();
    map_.reset();
    mapped_ = advised_ = false;
    released_until_ = 0;
    records_ = 0;
    window_ = Buffer{};
    track_ = Buffer{};
    read_end_ = -1;
    in_order_ = 0;
}

bool InventoryFile::is_open() const { return source_ != nullptr; }

InventoryHeader InventoryFile::read_header() { return DecodeHeader(checked_bytes(1, 0, kHeaderBytes)); }

BlockHead InventoryFile::read_block_head(std::int32_t location) {
    return DecodeBlockHead(block_bytes(location, 0, 0, kHeadBytes));
}

void InventoryFile::read_header_text(std::int32_t location, HeaderText& text) {
    DecodeHeaderText(block_bytes(location, kHeaderTextRecord, 0, kHeaderLines * kHeaderLineLength), text);
}

void InventoryFile::check_header_text(std::int32_t location) {
    checked_place(location, kHeaderTextRecord, 0, kHeaderLines * kHeaderLineLength);
}

void InventoryFile::read_years(std::int32_t location, std::int16_t& first_year, std::int16_t& last_year) {
    DecodeYears(block_bytes(location, kCornersRecord, 0, kYearsBytes), first_year, last_year);
}

SquareList InventoryFile::read_squares(std::int32_t location, Family family) {
    const bool trk = family == Family::Trk;
    const int capacity = trk ? kTrkSquareCapacity : kAroSquareCapacity;
    const std::uint8_t* p = block_bytes(location, trk ? kTrkSquaresRecord : kAroSquaresRecord, 0, 2 + 2 * capacity);
    return DecodeSquares(p, family);
}

BlockBody InventoryFile::read_block_body(std::int32_t location, Family family) {
    // The body is decoded before the pairs are read, which may refill the buffer.
    BlockBody body = DecodeBlockBody(block_bytes(location, kIdentRecord, 0, kBodyBytes));
    if (family == Family::Trk) DecodeTrkPairs(block_bytes(location, kTrkPairsRecord, 0, kTrkPairsBytes), body);
    return body;
}

void InventoryFile::read_track_point(std::int32_t location, std::int32_t n, TrackPoint& point) {
    if (n < 1) fail_no_block(location);
    point = DecodeTrackPoint(block_bytes(location, kFirstTrackRecord - 1 + static_cast<std::int64_t>(n), 0, kRecordLength));
}

const std::uint8_t* InventoryFile::block_bytes(std::int32_t location, std::int64_t record_offset, std::int64_t offset,
                                               std::int64_t count) {
    return bytes_at(location, checked_place(location, record_offset, offset, count), count);
}

std::int64_t InventoryFile::checked_place(std::int32_t location, std::int64_t record_offset, std::int64_t offset,
                                          std::int64_t count) const {
    if (record_length_ != kRecordLength) fail_no_block_layout(location);
    // Record 1 is the inventory header; a block needs at least its first record in the file.
    if (location < 2 || location > records_) fail_no_block(location);
    const std::int64_t first_byte = (static_cast<std::int64_t>(location) - 1 + record_offset) * record_length_ + offset;
    check_within_file(location, first_byte, count);
    return first_byte;
}

void InventoryFile::check_within_file(std::int32_t location, std::int64_t first_byte, std::int64_t count) const {
    if (!source_) fail_beyond_end(location);
    if (first_byte < 0 || count < 0 || first_byte > source_->size() - count) fail_beyond_end(location);
}

const std::uint8_t* InventoryFile::checked_bytes(std::int32_t location, std::int64_t first_byte, std::int64_t count) {
    check_within_file(location, first_byte, count);
    return bytes_at(location, first_byte, count);
}

const std::uint8_t* InventoryFile::bytes_at(std::int32_t location, std::int64_t first_byte, std::int64_t count) {
    if (mapped_) return map_->data() + first_byte;
    if (const Held bytes = held(first_byte, count); bytes.data) return bytes.data;
    note_read_at(first_byte);
    const std::int64_t rest = source_->size() - first_byte;
    const std::int64_t window = std::min<std::int64_t>(kWindowBytes, rest);
    const std::int64_t wanted = heads_alone_ ? std::min<std::int64_t>(kHeadAloneBytes, rest) : window;
    if (!fill(window_, first_byte, std::max(count, wanted))) fail_beyond_end(location);
    // A head read alone counts as the whole window for telling whether the walk reads in order:
    // the track of a short block that passes then continues the walk as it would after the window.
    read_end_ = std::max(read_end_, first_byte + window);
    return window_.bytes.data();
}

InventoryFile::RecordRun InventoryFile::track_records(std::int64_t first_record) {
    RecordRun run;
    if (!source_ || record_length_ <= 0 || first_record < 1 || first_record > records_) return run;
    const std::int64_t first_byte = (first_record - 1) * record_length_;
    if (mapped_) {
        // The rest of the file: the track ends at its end point.
        run.data = map_->data() + first_byte;
        run.count = records_ - first_record + 1;
        return run;
    }
    // A short track lies whole in the window that the block's head was read through.
    Held records = held(first_byte, record_length_);
    if (!records.data) records = read_track(first_record, first_byte);
    if (!records.data) return run;
    run.data = records.data;
    run.count = (records.end - first_byte) / record_length_;
    return run;
}

InventoryFile::Held InventoryFile::held(std::int64_t first, std::int64_t count) const {
    struct Holder {
        const std::uint8_t* data;
        std::int64_t start, length;
    };
    for (const Holder& holder : {Holder{piece_.data, piece_.start, piece_.length},
                                 Holder{track_.bytes.data(), track_.start, track_.length},
                                 Holder{window_.bytes.data(), window_.start, window_.length}}) {
        if (holder.data && first >= holder.start && first + count <= holder.start + holder.length)
            return {holder.data + (first - holder.start), holder.start + holder.length};
    }
    return {};
}

InventoryFile::Held InventoryFile::read_track(std::int64_t first_record, std::int64_t first_byte) {
    note_read_at(first_byte);
    if (reads_ahead_ && in_order_ >= kInOrderReadsBeforeReadAhead) {
        if (!ahead_) {
            const Source* source = source_.get();
            ahead_ = std::make_unique<ReadAhead>(
                [source](std::int64_t offset, std::uint8_t* destination, std::size_t count) {
                    return source->read_at(offset, destination, count);
                },
                records_ * record_length_, kPieceBytes / record_length_ * record_length_, kPieces);
        }
        piece_ = ahead_->piece_holding(first_byte);
        if (!piece_.data) return {};
        read_end_ = piece_.start + piece_.length;
        return {piece_.data + (first_byte - piece_.start), read_end_};
    }
    // A track read from its start gets a small first piece, since most tracks are short and a list
    // walk jumps from block to block; a track that goes on streams on in whole buffers.
    if (track_.bytes.empty()) track_.bytes.resize(kTrackBufferBytes);
    const std::int64_t piece = in_order_ > 0 ? static_cast<std::int64_t>(track_.bytes.size()) : kFirstTrackPieceBytes;
    const std::int64_t whole = piece / record_length_ * record_length_;
    const std::int64_t rest = (records_ - first_record + 1) * record_length_;
    if (!fill(track_, first_byte, std::min(whole, rest))) return {};
    return {track_.bytes.data(), track_.start + track_.length};
}

// A read that begins where the last one ended, or a little before (a block's head across the end
// of a buffer), continues the walk in order; any other starts it over.
void InventoryFile::note_read_at(std::int64_t first_byte) {
    const bool continues = read_end_ >= 0 && first_byte <= read_end_ &&
                           first_byte >= read_end_ - static_cast<std::int64_t>(kWindowBytes);
    in_order_ = continues ? in_order_ + 1 : 0;
}

bool InventoryFile::fill(Buffer& buffer, std::int64_t first, std::int64_t count) {
    buffer.length = 0;
    if (static_cast<std::int64_t>(buffer.bytes.size()) < count) buffer.bytes.resize(static_cast<std::size_t>(count));
    if (!source_->read_at(first, buffer.bytes.data(), static_cast<std::size_t>(count))) return false;
    buffer.start = first;
    buffer.length = count;
    read_end_ = first + count;
    return true;
}

// The location comes before the file name so that it survives when the box cuts a long message.
void InventoryFile::fail_no_block(std::int32_t location) const {
    throw SearchError("ERROR, location " + std::to_string(location) + " leads to no survey block in the inventory: " +
                          path_,
                      std::string(kInventoryErrorCaption));
}

void InventoryFile::fail_beyond_end(std::int32_t location) const {
    throw SearchError("ERROR, read beyond the end of the inventory at location " + std::to_string(location) + ": " +
                          path_,
                      std::string(kInventoryErrorCaption));
}

void InventoryFile::fail_no_block_layout(std::int32_t location) const {
    throw SearchError("ERROR, 12-byte inventory records hold no survey block; cannot read location " +
                          std::to_string(location) + " of the inventory: " + path_,
                      std::string(kInventoryErrorCaption));
}
