#include "magscan/inventory/read_ahead.h"

#include <algorithm>
#include <utility>

ReadAhead::ReadAhead(Reader read, std::int64_t file_size, std::size_t piece_bytes, int pieces)
    : read_(std::move(read)),
      file_size_(file_size),
      piece_bytes_(std::max<std::size_t>(1, piece_bytes)),
      slots_(static_cast<std::size_t>(std::max(2, pieces))) {}

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

ReadAhead::Piece ReadAhead::piece_holding(std::int64_t offset) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread(&ReadAhead::run, this);
    if (taken_) {
        taken_ = false;
        changed_.notify_all();
    }
    if (offset < 0 || offset >= file_size_) return {};
    if (!within_reach(offset)) start_over(offset);
    while (true) {
        changed_.wait(lock, [&] { return ready_ > 0 || failed_; });
        if (ready_ == 0) return {};  // the read of the piece that would hold it failed
        Slot& slot = slots_[head_];
        head_ = (head_ + 1) % slots_.size();
        --ready_;
        next_offset_ = slot.start + slot.length;
        if (offset < next_offset_) {
            taken_ = true;
            return {slot.bytes.get(), slot.start, slot.length};
        }
        changed_.notify_all();  // a piece before the offset, dropped
    }
}

// Pieces follow each other from next_offset_ on, and the thread reads at most a ring's worth ahead,
// so an offset within that many pieces is met by dropping the ones before it.
bool ReadAhead::within_reach(std::int64_t offset) const {
    if (next_offset_ < 0 || offset < next_offset_) return false;
    return offset - next_offset_ < static_cast<std::int64_t>(piece_bytes_ * slots_.size());
}

void ReadAhead::start_over(std::int64_t offset) {
    ++round_;
    ready_ = 0;
    read_offset_ = next_offset_ = offset;
    failed_ = false;
    changed_.notify_all();
}

void ReadAhead::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] {
            return stopping_ || (!failed_ && read_offset_ < file_size_ && ready_ + (taken_ ? 1 : 0) < slots_.size());
        });
        if (stopping_) return;
        // The caller touches no slot outside the ready ones and the one it holds, so this one is
        // read into without the lock.
        Slot& slot = slots_[(head_ + ready_) % slots_.size()];
        const std::int64_t start = read_offset_;
        const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(
            static_cast<std::int64_t>(piece_bytes_), file_size_ - start));
        const std::uint64_t round = round_;
        lock.unlock();
        if (!slot.bytes) slot.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(piece_bytes_);
        const bool read = read_(start, slot.bytes.get(), count);
        lock.lock();
        if (round != round_) continue;  // started over meanwhile: the piece is not wanted
        if (read) {
            slot.start = start;
            slot.length = static_cast<std::int64_t>(count);
            ++ready_;
            read_offset_ += slot.length;
        } else {
            failed_ = true;
        }
        changed_.notify_all();
    }
}
