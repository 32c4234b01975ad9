#pragma once
// The inventory, read by record location, from a file or from bytes in memory. Every read is
// bounds-checked: a read beyond the end of the file, or a location that leads to no block, is a
// SearchError naming the file and the location.
//
// Reads go through buffers allocated once per open, so memory does not grow with the file and
// nothing a walk passes over is read: a small window that takes a block's head, body, squares and
// header text in one read (or the records before the header text alone), and a track buffer that a survey's track streams through. A reader
// whose track reads follow each other in the file streams them through a fixed ring of large
// pieces read ahead on a second thread (ReadAhead), so that reading and matching overlap.
// Readers made by sibling() share the file, each with buffers of its own, so that surveys can be
// matched on several threads at once; they read in place, the threads themselves overlapping
// reading and matching. A reader can also be told to read straight from a memory map of the file
// (read_in_order), without a copy, giving back the pages the walk has passed (release_before).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "magscan/format/family.h"
#include "magscan/inventory/inventory_layout.h"
#include "magscan/inventory/inventory_records.h"
#include "magscan/inventory/read_ahead.h"

namespace platform {
class MappedFile;
}

class InventoryFile {
public:
    InventoryFile();
    ~InventoryFile();
    InventoryFile(const InventoryFile&) = delete;
    InventoryFile& operator=(const InventoryFile&) = delete;

    // Opens an existing file with records of the given length (24 or 12 bytes).
    bool open(const std::string& path, int record_length);
    // Reads the bytes as an inventory file of that name.
    void open_bytes(std::string name, std::vector<std::uint8_t> bytes, int record_length);
    // Where the bytes come from: a file, memory, or (in the tests) a source that counts its reads.
    class Source {
    public:
        virtual ~Source() = default;
        virtual std::int64_t size() const = 0;
        // False unless all `count` bytes were read. Called from several threads at once.
        virtual bool read_at(std::int64_t offset, std::uint8_t* destination, std::size_t count) const = 0;
    };
    // Reads the bytes of `source` as an inventory file of that name, in place throughout.
    void open_source(std::string name, std::shared_ptr<const Source> source, int record_length);
    void close();
    bool is_open() const;
    const std::string& path() const { return path_; }
    int record_length() const { return record_length_; }
    // Number of whole records in the file.
    std::int64_t record_count() const { return records_; }

    InventoryHeader read_header();
    BlockHead read_block_head(std::int32_t location);
    void read_header_text(std::int32_t location, HeaderText& text);
    // The same SearchError as read_header_text where the block's header text would lie beyond the
    // end of the file, without reading it.
    void check_header_text(std::int32_t location);
    // First and last year of the block (record L+3).
    void read_years(std::int32_t location, std::int16_t& first_year, std::int16_t& last_year);
    // The block's 10-degree square codes: record L+5 ("aro", 70 codes) or L+8 ("trk", 30 codes).
    SquareList read_squares(std::int32_t location, Family family);
    BlockBody read_block_body(std::int32_t location, Family family);
    // Track point n (from 1) of the block at `location`: record L+90+n. Allocates nothing.
    void read_track_point(std::int32_t location, std::int32_t n, TrackPoint& point);

    // Record `first_record` and the whole records after it that one buffer holds, for walks over
    // many consecutive records (a survey's track) that check bounds once per buffer rather than
    // per record. `count` is 0 when the record lies outside the file or cannot be read; the data
    // stay valid until the next call.
    struct RecordRun {
        const std::uint8_t* data = nullptr;
        std::int64_t count = 0;
    };
    RecordRun track_records(std::int64_t first_record);

    // Another reader of the same open file (or bytes) and its map, with buffers of its own; it
    // reads in place, never ahead on a thread of its own, until told to read mapped. Readers of
    // one file may be used on different threads.
    std::unique_ptr<InventoryFile> sibling() const;
    // Whether the walk reads the file in order from here on: reads then come from the map, when
    // the file could be mapped, and the map is told to read ahead.
    void read_in_order(bool in_order);
    bool reads_mapped() const { return mapped_; }
    // Whether a block's head is read on its own, up to its header text, rather than with the
    // header text and the first points of its track: for a walk that passes blocks over, which
    // reads heads only.
    void read_heads_alone(bool alone) { heads_alone_ = alone; }
    // Gives back the mapped pages before the block at `location`, which the walk has passed.
    void release_before(std::int32_t location);

private:
    // The bytes [offset, offset + count) counted from the first byte of record `location` +
    // `record_offset` of the block at `location`, or a SearchError.
    const std::uint8_t* block_bytes(std::int32_t location, std::int64_t record_offset, std::int64_t offset,
                                    std::int64_t count);
    const std::uint8_t* checked_bytes(std::int32_t location, std::int64_t first_byte, std::int64_t count);
    // The first byte of those bytes, or a SearchError where they do not lie in the file.
    std::int64_t checked_place(std::int32_t location, std::int64_t record_offset, std::int64_t offset,
                               std::int64_t count) const;
    // A SearchError unless the bytes [first_byte, first_byte + count) lie in the file.
    void check_within_file(std::int32_t location, std::int64_t first_byte, std::int64_t count) const;
    // Those bytes, checked already: from the map, a buffer that holds them, or a read into the window.
    const std::uint8_t* bytes_at(std::int32_t location, std::int64_t first_byte, std::int64_t count);
    void start(std::int64_t size);
    [[noreturn]] void fail_no_block(std::int32_t location) const;
    [[noreturn]] void fail_beyond_end(std::int32_t location) const;
    [[noreturn]] void fail_no_block_layout(std::int32_t location) const;

    // Bytes [first, first + count) of the file held in memory, read when no buffer holds them.
    struct Buffer {
        std::vector<std::uint8_t> bytes;
        std::int64_t start = 0;
        std::int64_t length = 0;
    };
    bool fill(Buffer& buffer, std::int64_t first, std::int64_t count);
    // Bytes [first, first + count) where the piece last taken or a buffer holds them, and the end
    // of the bytes held there; no data when none holds them.
    struct Held {
        const std::uint8_t* data = nullptr;
        std::int64_t end = 0;
    };
    Held held(std::int64_t first, std::int64_t count) const;
    // Reads the track records from `first_record` on, ahead on the second thread or in place.
    Held read_track(std::int64_t first_record, std::int64_t first_byte);
    void note_read_at(std::int64_t first_byte);

    std::shared_ptr<const Source> source_;
    std::shared_ptr<const platform::MappedFile> map_;  // none when the file could not be mapped
    bool mapped_ = false;                               // reads come from the map
    bool advised_ = false;
    std::int64_t released_until_ = 0;
    std::string path_;
    int record_length_ = inventory_layout::kRecordLength;
    std::int64_t records_ = 0;
    Buffer window_;
    Buffer track_;
    // Made when a walk first reads the file in order; its pieces hold whole records only.
    std::unique_ptr<ReadAhead> ahead_;
    ReadAhead::Piece piece_;  // the piece last taken
    bool reads_ahead_ = true;
    bool heads_alone_ = false;
    std::int64_t read_end_ = -1;  // where the last read from the source ended
    int in_order_ = 0;            // reads in a row that began where the one before ended
};
