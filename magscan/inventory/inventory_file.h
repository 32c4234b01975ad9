#pragma once
// The inventory, read by record location. Every read is bounds-checked: a read beyond the end of
// the file, or a location that leads to no block, ends the run through the message box with an
// error naming the file and the location.
//
// Reads go through two buffers allocated once per open, so memory does not grow with the file: a
// small window that takes a block's head, body, squares and header text in one read, and a large
// one that a survey's track streams through. A block that follows its predecessor's track in the
// file is usually in the large buffer already, so walking such a file reads it about once.
#include <cstdint>
#include <string>
#include <vector>

#include "magscan/inventory/inventory_records.h"
#include "platform/positioned_file.h"

class MessageBox;

// Records a 24-byte survey block takes at least: head, body, squares, header text and the point
// that ends the track.
inline constexpr std::int64_t kFirstTrackRecord = 91;
inline constexpr std::int64_t kSmallestBlockRecords = kFirstTrackRecord + 1;

class InventoryFile {
public:
    explicit InventoryFile(MessageBox& box) : box_(box) {}

    // Opens an existing file with records of the given length (24 or 12 bytes).
    bool open(const std::string& path, int record_length);
    void close();
    bool is_open() const { return file_.is_open(); }
    const std::string& path() const { return path_; }
    int record_length() const { return record_length_; }
    // Number of whole records in the file.
    std::int64_t record_count() const { return records_; }

    InventoryHeader read_header();
    BlockHead read_block_head(std::int32_t location);
    void read_header_text(std::int32_t location, HeaderText& text);
    // First and last year of the block (record L+3).
    void read_years(std::int32_t location, std::int16_t& first_year, std::int16_t& last_year);
    // The block's 10-degree square codes: record L+5 ("aro", 70 codes) or L+8 ("trk", 30 codes).
    SquareList read_squares(std::int32_t location, bool trk_family);
    BlockBody read_block_body(std::int32_t location, bool trk_family);
    // Track point n (from 1) of the block at `location`: record L+90+n. Allocates nothing.
    void read_track_point(std::int32_t location, std::int32_t n, TrackPoint& point);

    // Record `first_record` and the whole records after it that the track buffer holds, for
    // walks over many consecutive records (a survey's track) that check bounds once per buffer
    // rather than per record. `count` is 0 when the record lies outside the file; the data stay
    // valid until the next call.
    struct RecordRun {
        const std::uint8_t* data = nullptr;
        std::int64_t count = 0;
    };
    RecordRun track_records(std::int64_t first_record);

private:
    // The bytes [offset, offset + count) counted from the first byte of record `location` +
    // `record_offset` of the block at `location`, or the run ends with an error.
    const std::uint8_t* block_bytes(std::int32_t location, std::int64_t record_offset, std::int64_t offset,
                                    std::int64_t count);
    const std::uint8_t* checked_bytes(std::int32_t location, std::int64_t first_byte, std::int64_t count);
    [[noreturn]] void fail_no_block(std::int32_t location);
    [[noreturn]] void fail_beyond_end(std::int32_t location);
    [[noreturn]] void fail_no_block_layout(std::int32_t location);

    // Bytes [first, first + count) of the file held in memory, read when no buffer holds them.
    struct Buffer {
        std::vector<std::uint8_t> bytes;
        std::int64_t start = 0;
        std::int64_t length = 0;
        const std::uint8_t* find(std::int64_t first, std::int64_t count) const {
            if (first < start || first + count > start + length) return nullptr;
            return bytes.data() + (first - start);
        }
    };
    bool fill(Buffer& buffer, std::int64_t first, std::int64_t count);

    MessageBox& box_;
    platform::PositionedFile file_;
    std::string path_;
    int record_length_ = 24;
    std::int64_t records_ = 0;
    Buffer window_;
    Buffer track_;
};
