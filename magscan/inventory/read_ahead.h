#pragma once
// A file read in order ahead of the code that uses it, so that reading and matching overlap on two
// cores. The bytes go into a fixed number of fixed-size pieces: memory stays the same whatever the
// file's size. A thread of its own reads piece after piece; and the caller, rather than wait for a
// piece that thread is still reading, reads the next one itself, so that where matching is quicker
// than reading the two cores share the reading. The pieces are handed over in the file's order
// whichever read ends first.
//
// The reader asks for the piece that holds an offset. A piece a little ahead is usually read
// already (the pieces before it are dropped); an offset behind the pieces, or far beyond them,
// starts the reading over there.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class ReadAhead {
public:
    // Reads `count` bytes from `offset` into `destination`; false unless all of them were read. It
    // is called on the reading thread and the caller's, two reads at a time.
    using Reader = std::function<bool(std::int64_t offset, std::uint8_t* destination, std::size_t count)>;

    // Pieces of `piece_bytes` (the last one of the file shorter), at most `pieces` (two or more)
    // held at a time. The thread starts with the first request.
    ReadAhead(Reader read, std::int64_t file_size, std::size_t piece_bytes, int pieces);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // `length` bytes of the file from `start`; `data` is null when the read failed or the offset lies
    // outside the file.
    struct Piece {
        const std::uint8_t* data = nullptr;
        std::int64_t start = 0;
        std::int64_t length = 0;
    };
    // The piece that holds `offset`, once it is read. It stays valid until the next call, which
    // hands its memory back.
    Piece piece_holding(std::int64_t offset);

private:
    enum class State { Reading, Read, Failed };
    // A piece being read or read, in the file's order.
    struct Queued {
        std::size_t buffer;
        std::int64_t start;
        std::int64_t length;
        State state;
    };
    void start_over(std::int64_t offset);
    bool within_reach(std::int64_t offset) const;
    bool may_read() const { return !failed_ && read_offset_ < file_size_ && !free_.empty(); }
    // Reads the next piece into a free buffer, without the lock while reading.
    void read_next(std::unique_lock<std::mutex>& lock);
    void free_buffer(std::size_t buffer);
    void run();

    const Reader read_;
    const std::int64_t file_size_;
    const std::size_t piece_bytes_;
    std::vector<std::unique_ptr<std::uint8_t[]>> buffers_;  // made on first use, not cleared
    // The thread, once it found no free buffer, waits until this many are free, so that each
    // wake-up (dear on a virtual machine) reads several pieces rather than one.
    const std::size_t refill_;

    std::mutex mutex_;
    std::condition_variable piece_done_;   // the caller waits on it
    std::condition_variable buffer_free_;  // the thread waits on it
    std::vector<std::size_t> free_;        // neither queued nor held by the caller
    std::deque<Queued> queue_;             // from the next piece the caller takes on
    std::optional<std::size_t> held_;      // the buffer of the piece the caller holds
    bool caller_waits_ = false;
    bool thread_waits_ = false;
    bool thread_wanted_ = false;  // the caller has read every piece the thread read: wake it
    // Where the next read begins, and where the next piece the caller takes begins (none before
    // the first request).
    std::int64_t read_offset_ = 0;
    std::int64_t next_offset_ = -1;
    // Counts the starts over, so that a piece the thread was reading meanwhile is dropped.
    std::uint64_t round_ = 0;
    bool failed_ = false;  // reading stops after a failed read until the next start over
    bool stopping_ = false;
    std::thread thread_;
};
