#pragma once
// A file read in order on a thread of its own, ahead of the code that uses it, so that reading and
// matching overlap on two cores. The bytes go into a fixed ring of fixed-size pieces: memory stays
// the same whatever the file's size, and the thread waits while every piece is read and not yet
// taken.
//
// The reader asks for the piece that holds an offset. A piece a little ahead is usually read
// already (the pieces before it are dropped); an offset behind the pieces, or far beyond them,
// starts the reading over there.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ReadAhead {
public:
    // Reads `count` bytes from `offset` into `destination`; false unless all of them were read. It
    // is called on the read-ahead thread, one read at a time.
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
    // hands its memory back to the thread.
    Piece piece_holding(std::int64_t offset);

private:
    struct Slot {
        std::unique_ptr<std::uint8_t[]> bytes;  // made on first use, not cleared
        std::int64_t start = 0;
        std::int64_t length = 0;
    };
    void start_over(std::int64_t offset);
    bool within_reach(std::int64_t offset) const;
    void run();

    const Reader read_;
    const std::int64_t file_size_;
    const std::size_t piece_bytes_;
    std::vector<Slot> slots_;

    std::mutex mutex_;
    std::condition_variable changed_;
    // The ring: `taken_` (when true) is the slot before `head_`, which the caller holds; `ready_`
    // slots from `head_` on are read; the rest are the thread's to read into.
    std::size_t head_ = 0;
    std::size_t ready_ = 0;
    bool taken_ = false;
    // Where the thread reads next, and where the next piece the caller takes begins (none before the
    // first request).
    std::int64_t read_offset_ = 0;
    std::int64_t next_offset_ = -1;
    // Counts the starts over, so that a piece the thread was reading meanwhile is dropped.
    std::uint64_t round_ = 0;
    bool failed_ = false;  // the thread stops after a failed read until the next start over
    bool stopping_ = false;
    std::thread thread_;
};
