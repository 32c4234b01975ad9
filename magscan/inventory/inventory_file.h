#pragma once
// The inventory, read by record location from a mapped file. Every read is bounds-checked: a read
// beyond the end of the file, or a location that leads to no block, ends the run through the
// message box with an error naming the file and the location.
#include <cstdint>
#include <string>

#include "magscan/inventory/inventory_records.h"
#include "platform/mapped_file.h"

class MessageBox;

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
    std::int64_t record_count() const;

    InventoryHeader read_header();
    BlockHead read_block_head(std::int32_t location);
    void read_header_text(std::int32_t location, HeaderText& text);
    // First and last year of the block (record L+3).
    void read_years(std::int32_t location, std::int16_t& first_year, std::int16_t& last_year);
    // The block's 10-degree square codes: record L+5 ("aro", 70 codes) or L+8 ("trk", 30 codes).
    SquareList read_squares(std::int32_t location, bool trk_family);
    BlockBody read_block_body(std::int32_t location, bool trk_family);
    // Track point n (from 1) of the block at `location`: record L+90+n.
    void read_track_point(std::int32_t location, std::int32_t n, TrackPoint& point);

    // Record `first_record` and every whole record after it, in place, for walks over many
    // consecutive records (a survey's track) that check their bounds once rather than per record.
    // `count` is 0 when the record lies outside the file.
    struct RecordRun {
        const std::uint8_t* data = nullptr;
        std::int64_t count = 0;
    };
    RecordRun records_from(std::int64_t first_record) const;

private:
    // The bytes [offset, offset + count) of record `record`, or the run ends with an error.
    const std::uint8_t* bytes(std::int64_t record, std::int64_t offset, std::int64_t count);
    void require_24_byte_records(std::int32_t location);

    MessageBox& box_;
    platform::MappedFile file_;
    std::string path_;
    int record_length_ = 24;
};
