#include "magscan/inventory/read_ahead.h"

#include <algorithm>
#include <utility>

ReadAhead::ReadAhead(Reader read, std::int64_t file_size, std::size_t piece_bytes, int pieces)
    : read_(std::move(read)),
      file_size_(file_size),
      piece_bytes_(std::max<std::size_t>(1, piece_bytes)),
      buffers_(static_cast<std::size_t>(std::max(2, pieces))),
      refill_(buffers_.size() / 2) {
    for (std::size_t buffer = buffers_.size(); buffer-- > 0;) free_.push_back(buffer);
}

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    buffer_free_.notify_all();
    if (thread_.joinable()) thread_.join();
}

ReadAhead::Piece ReadAhead::piece_holding(std::int64_t offset) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread(&ReadAhead::run, this);
    if (held_) {
        free_buffer(*held_);
        held_.reset();
    }
    if (offset < 0 || offset >= file_size_) return {};
    if (!within_reach(offset)) start_over(offset);
    while (true) {
        if (queue_.empty() || queue_.front().state == State::Reading) {
            if (may_read()) {
                // The thread sleeps while few buffers are free; it reads along with the caller
                // from here on.
                if (thread_waits_) {
                    thread_wanted_ = true;
                    buffer_free_.notify_one();
                }
                read_next(lock);
            } else if (queue_.empty()) {
                return {};  // a read failed: nothing more comes until a start over
            } else {
                caller_waits_ = true;
                piece_done_.wait(lock, [&] { return queue_.front().state != State::Reading; });
                caller_waits_ = false;
            }
            continue;
        }
        const Queued piece = queue_.front();
        if (piece.state == State::Failed) return {};
        queue_.pop_front();
        next_offset_ = piece.start + piece.length;
        if (offset < next_offset_) {
            held_ = piece.buffer;
            return {buffers_[piece.buffer].get(), piece.start, piece.length};
        }
        free_buffer(piece.buffer);  // a piece before the offset, dropped
    }
}

// Pieces follow each other from next_offset_ on, and at most as many as there are buffers are read
// ahead, so an offset within them is met by dropping the ones before it.
bool ReadAhead::within_reach(std::int64_t offset) const {
    if (next_offset_ < 0 || offset < next_offset_) return false;
    return offset - next_offset_ < static_cast<std::int64_t>(piece_bytes_ * buffers_.size());
}

void ReadAhead::start_over(std::int64_t offset) {
    ++round_;
    // A piece the thread is still reading keeps its buffer until the thread sees the new round.
    for (const Queued& piece : queue_) {
        if (piece.state != State::Reading) free_.push_back(piece.buffer);
    }
    queue_.clear();
    read_offset_ = next_offset_ = offset;
    failed_ = false;
    buffer_free_.notify_all();
}

void ReadAhead::free_buffer(std::size_t buffer) {
    free_.push_back(buffer);
    if (free_.size() == refill_) buffer_free_.notify_all();
}

void ReadAhead::read_next(std::unique_lock<std::mutex>& lock) {
    const std::size_t buffer = free_.back();
    free_.pop_back();
    const std::int64_t start = read_offset_;
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(piece_bytes_), file_size_ - start));
    read_offset_ += static_cast<std::int64_t>(count);
    queue_.push_back({buffer, start, static_cast<std::int64_t>(count), State::Reading});
    const std::uint64_t round = round_;
    lock.unlock();
    // No one else touches a buffer being read into, so this goes on without the lock.
    std::unique_ptr<std::uint8_t[]>& bytes = buffers_[buffer];
    if (!bytes) bytes = std::make_unique_for_overwrite<std::uint8_t[]>(piece_bytes_);
    const bool read = read_(start, bytes.get(), count);
    lock.lock();
    if (round != round_) {  // started over meanwhile: the piece is not wanted
        free_buffer(buffer);
        return;
    }
    const auto queued =
        std::find_if(queue_.begin(), queue_.end(), [&](const Queued& piece) { return piece.buffer == buffer; });
    queued->state = read ? State::Read : State::Failed;
    if (!read) failed_ = true;
    if (caller_waits_ && queued == queue_.begin()) piece_done_.notify_one();
}

void ReadAhead::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        thread_waits_ = true;
        buffer_free_.wait(lock, [&] { return stopping_ || (may_read() && (free_.size() >= refill_ || thread_wanted_)); });
        thread_waits_ = thread_wanted_ = false;
        if (stopping_) return;
        // Having woken, the thread reads while there is a buffer to read into.
        while (!stopping_ && may_read()) read_next(lock);
    }
}
