#include "magscan/inventory/inventory_file.h"

#include <algorithm>

#include "magscan/frame/mess_box.h"
#include "magscan/inventory/little_endian.h"

namespace {

constexpr int kBlockRecordLength = 24;
constexpr const char* kCaption = "INVENTORY ERROR!";

constexpr std::int64_t kHeaderBytes = 20;
constexpr std::int64_t kHeadBytes = 24 + 24 + 16;  // record L whole, L+1 and L+2 in part
constexpr std::int64_t kHeaderTextRecord = 11;
constexpr std::int64_t kHeaderLines = 24;
constexpr std::int64_t kHeaderLineLength = 80;
constexpr std::int64_t kYearsRecord = 3;
constexpr std::int64_t kAroSquaresRecord = 5;
constexpr std::int64_t kTrkSquaresRecord = 8;
constexpr int kAroSquareCapacity = 70;
constexpr int kTrkSquareCapacity = 30;
constexpr std::int64_t kBodyBytes = 60;
constexpr std::int64_t kTrkPairsRecord = 4;
constexpr std::int64_t kTrkPairsBytes = 68;

// A block's records up to its header text take 2,184 bytes; the rest of the window holds the first
// points of its track, all of a short one.
constexpr std::size_t kWindowBytes = 8192;
// Fresh memory costs a page fault per page, so the track buffer stays small and is made only when
// a search first reads a track.
constexpr std::size_t kTrackBufferBytes = std::size_t{1} << 18;
constexpr std::int64_t kFirstTrackPieceBytes = std::int64_t{1} << 15;

std::string text(const std::uint8_t* p, std::size_t length) {
    return std::string(reinterpret_cast<const char*>(p), length);
}

}  // namespace

bool InventoryFile::open(const std::string& path, int record_length) {
    path_ = path;
    record_length_ = record_length;
    records_ = 0;
    window_.length = track_.length = 0;
    if (record_length <= 0 || !file_.open(path)) return false;
    records_ = file_.size() / record_length;
    window_.bytes.resize(kWindowBytes);
    return true;
}

void InventoryFile::close() {
    file_.close();
    records_ = 0;
    window_ = Buffer{};
    track_ = Buffer{};
}

InventoryHeader InventoryFile::read_header() {
    const std::uint8_t* p = checked_bytes(1, 0, kHeaderBytes);
    InventoryHeader header;
    header.loceof = little_endian::i4(p);
    header.loc1st = little_endian::i4(p + 4);
    header.unnamed = little_endian::i4(p + 8);
    header.version = little_endian::i4(p + 12);
    header.DateSorted = little_endian::i4(p + 16);
    return header;
}

BlockHead InventoryFile::read_block_head(std::int32_t location) {
    const std::uint8_t* p = block_bytes(location, 0, 0, kHeadBytes);
    BlockHead head;
    for (std::size_t i = 0; i < head.numbers.size(); ++i) head.numbers[i] = little_endian::i4(p + 4 * i);
    const std::uint8_t* second = p + kBlockRecordLength;
    head.keld = text(second, 8);
    head.survey_id = text(second + 8, 8);
    const std::uint8_t* third = second + kBlockRecordLength;
    head.availability = text(third, 12);
    head.volume = text(third + 12, 4);
    return head;
}

void InventoryFile::read_header_text(std::int32_t location, HeaderText& header_text) {
    const std::uint8_t* p = block_bytes(location, kHeaderTextRecord, 0, kHeaderLines * kHeaderLineLength);
    for (auto& line : header_text) {
        line.assign(reinterpret_cast<const char*>(p), kHeaderLineLength);
        p += kHeaderLineLength;
    }
}

void InventoryFile::read_years(std::int32_t location, std::int16_t& first_year, std::int16_t& last_year) {
    const std::uint8_t* p = block_bytes(location, kYearsRecord, 0, 12);
    first_year = little_endian::i2(p + 8);
    last_year = little_endian::i2(p + 10);
}

SquareList InventoryFile::read_squares(std::int32_t location, bool trk_family) {
    SquareList squares;
    squares.capacity = trk_family ? kTrkSquareCapacity : kAroSquareCapacity;
    const std::int64_t record = trk_family ? kTrkSquaresRecord : kAroSquaresRecord;
    const std::uint8_t* p = block_bytes(location, record, 0, 2 + 2 * static_cast<std::int64_t>(squares.capacity));
    squares.count = little_endian::i2(p);
    for (int i = 0; i < squares.capacity; ++i) squares.codes[i] = little_endian::i2(p + 2 + 2 * i);
    return squares;
}

BlockBody InventoryFile::read_block_body(std::int32_t location, bool trk_family) {
    const std::uint8_t* p = block_bytes(location, 1, 0, kBodyBytes);
    BlockBody body;
    body.digital_records[0] = little_endian::i4(p + 16);
    body.miles[0] = little_endian::i4(p + 20);
    const std::uint8_t* third = p + kBlockRecordLength;
    body.volume = text(third + 12, 4);
    body.data_file = text(third + 16, 8);
    const std::uint8_t* fourth = third + kBlockRecordLength;
    body.corner1_lat = little_endian::i2(fourth);
    body.corner2_lat = little_endian::i2(fourth + 2);
    body.corner1_lon = little_endian::i2(fourth + 4);
    body.corner2_lon = little_endian::i2(fourth + 6);
    body.first_year = little_endian::i2(fourth + 8);
    body.last_year = little_endian::i2(fourth + 10);
    if (trk_family) {
        const std::uint8_t* pairs = block_bytes(location, kTrkPairsRecord, 0, kTrkPairsBytes);
        for (int slot = 1; slot < 6; ++slot) {
            body.digital_records[slot] = little_endian::i4(pairs + 8 * (slot - 1));
            body.miles[slot] = little_endian::i4(pairs + 8 * (slot - 1) + 4);
        }
        body.trk_flags = text(pairs + 48, 20);  // after the five pairs and two ignored numbers
    }
    return body;
}

void InventoryFile::read_track_point(std::int32_t location, std::int32_t n, TrackPoint& point) {
    if (n < 1) fail_no_block(location);
    const std::uint8_t* p = block_bytes(location, kFirstTrackRecord - 1 + static_cast<std::int64_t>(n), 0, 24);
    point.unused = little_endian::i4(p);
    std::copy(p + 4, p + 10, point.code.begin());
    point.stretch = little_endian::i2(p + 10);
    point.lat = little_endian::i4(p + 12);
    point.lon = little_endian::i4(p + 16);
    point.record = little_endian::i4(p + 20);
}

const std::uint8_t* InventoryFile::block_bytes(std::int32_t location, std::int64_t record_offset, std::int64_t offset,
                                               std::int64_t count) {
    if (record_length_ != kBlockRecordLength) fail_no_block_layout(location);
    // Record 1 is the inventory header; a block needs at least its first record in the file.
    if (location < 2 || location > records_) fail_no_block(location);
    const std::int64_t first_byte = (static_cast<std::int64_t>(location) - 1 + record_offset) * record_length_ + offset;
    return checked_bytes(location, first_byte, count);
}

const std::uint8_t* InventoryFile::checked_bytes(std::int32_t location, std::int64_t first_byte, std::int64_t count) {
    const std::int64_t size = file_.size();
    if (!file_.is_open() || first_byte < 0 || count < 0 || first_byte > size - count) fail_beyond_end(location);
    if (const std::uint8_t* held = track_.find(first_byte, count)) return held;
    if (const std::uint8_t* held = window_.find(first_byte, count)) return held;
    const std::int64_t wanted = std::max<std::int64_t>(count, static_cast<std::int64_t>(kWindowBytes));
    if (!fill(window_, first_byte, std::min(wanted, size - first_byte))) fail_beyond_end(location);
    return window_.bytes.data();
}

InventoryFile::RecordRun InventoryFile::track_records(std::int64_t first_record) {
    RecordRun run;
    if (!file_.is_open() || record_length_ <= 0 || first_record < 1 || first_record > records_) return run;
    const std::int64_t first_byte = (first_record - 1) * record_length_;
    // A short track lies whole in the window that the block's head was read through.
    const Buffer* source = &track_;
    const std::uint8_t* held = track_.find(first_byte, record_length_);
    if (!held && (held = window_.find(first_byte, record_length_))) source = &window_;
    if (!held) {
        // A track read from its start gets a small first piece, since most tracks are short and a
        // list walk jumps from block to block; a track that goes on past the buffer streams on in
        // whole buffers.
        if (track_.bytes.empty()) track_.bytes.resize(kTrackBufferBytes);
        const bool continues = (track_.length > 0 && first_byte == track_.start + track_.length) ||
                               (window_.length > 0 && first_byte == window_.start + window_.length);
        const std::int64_t piece = continues ? static_cast<std::int64_t>(track_.bytes.size()) : kFirstTrackPieceBytes;
        const std::int64_t whole = piece / record_length_ * record_length_;
        const std::int64_t rest = (records_ - first_record + 1) * record_length_;
        if (!fill(track_, first_byte, std::min(whole, rest))) return run;
        held = track_.bytes.data();
    }
    run.data = held;
    run.count = (source->start + source->length - first_byte) / record_length_;
    return run;
}

bool InventoryFile::fill(Buffer& buffer, std::int64_t first, std::int64_t count) {
    buffer.length = 0;
    if (static_cast<std::int64_t>(buffer.bytes.size()) < count) buffer.bytes.resize(static_cast<std::size_t>(count));
    if (!file_.read_at(first, buffer.bytes.data(), static_cast<std::size_t>(count))) return false;
    buffer.start = first;
    buffer.length = count;
    return true;
}

// The location comes before the file name so that it survives when the box cuts a long message.
void InventoryFile::fail_no_block(std::int32_t location) {
    box_.fail("ERROR, location " + std::to_string(location) + " leads to no survey block in the inventory: " + path_,
              kCaption);
}

void InventoryFile::fail_beyond_end(std::int32_t location) {
    box_.fail("ERROR, read beyond the end of the inventory at location " + std::to_string(location) + ": " + path_,
              kCaption);
}

void InventoryFile::fail_no_block_layout(std::int32_t location) {
    box_.fail("ERROR, 12-byte inventory records hold no survey block; cannot read location " +
                  std::to_string(location) + " of the inventory: " + path_,
              kCaption);
}
