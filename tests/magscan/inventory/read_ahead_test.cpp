// Reading ahead hands over the file's own bytes wherever the reader goes, and a failed read as a
// failure.
#include "magscan/inventory/read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) % 256);
    return bytes;
}

ReadAhead::Reader ReaderOf(const std::vector<std::uint8_t>& bytes, std::int64_t failing_from = -1) {
    return [&bytes, failing_from](std::int64_t offset, std::uint8_t* destination, std::size_t count) {
        if (failing_from >= 0 && offset + static_cast<std::int64_t>(count) > failing_from) return false;
        std::memcpy(destination, bytes.data() + offset, count);
        return true;
    };
}

}  // namespace

TEST(ReadAhead, EveryPieceHoldsTheFilesBytesWhereverTheReaderGoes) {
    // Ten pieces of 100 bytes and a short last one; four held at a time.
    const std::vector<std::uint8_t> bytes = Pattern(1037);
    ReadAhead ahead(ReaderOf(bytes), static_cast<std::int64_t>(bytes.size()), 100, 4);
    const std::int64_t offsets[] = {
        0, 50, 100, 199, 200,  // in order, within a piece and on into the next
        450,                   // a little ahead: the pieces before are dropped
        120,                   // behind: the reading starts over there
        990, 1036,             // far ahead, then into the short last piece
        3, 3, 1036,            // the same piece asked for again after a start over
    };
    for (const std::int64_t offset : offsets) {
        const ReadAhead::Piece piece = ahead.piece_holding(offset);
        ASSERT_NE(piece.data, nullptr) << offset;
        EXPECT_LE(piece.start, offset);
        EXPECT_LT(offset, piece.start + piece.length);
        EXPECT_LE(piece.length, 100);
        EXPECT_EQ(0, std::memcmp(piece.data, bytes.data() + piece.start, static_cast<std::size_t>(piece.length)))
            << "piece from " << piece.start;
    }
    EXPECT_EQ(ahead.piece_holding(1037).data, nullptr);
    EXPECT_EQ(ahead.piece_holding(-1).data, nullptr);
}

TEST(ReadAhead, PiecesComeInTheFilesOrderWhicheverReadEndsFirst) {
    // Every other piece is slow to read, so the caller, reading the next piece itself rather than
    // waiting, often has it before the thread has the one before.
    const std::vector<std::uint8_t> bytes = Pattern(64 * 1000 + 17);
    const ReadAhead::Reader slow_and_fast = [&bytes](std::int64_t offset, std::uint8_t* destination, std::size_t count) {
        if (offset / 1000 % 2 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
        std::memcpy(destination, bytes.data() + offset, count);
        return true;
    };
    ReadAhead ahead(slow_and_fast, static_cast<std::int64_t>(bytes.size()), 1000, 4);
    // Piece after piece, now and then passing one over.
    for (std::int64_t offset = 0, step = 0; offset < static_cast<std::int64_t>(bytes.size()); ++step) {
        const ReadAhead::Piece piece = ahead.piece_holding(offset);
        ASSERT_NE(piece.data, nullptr) << offset;
        ASSERT_EQ(piece.start, offset / 1000 * 1000);
        offset = piece.start + piece.length + (step % 7 == 3 ? 1250 : 0);
        ASSERT_EQ(0, std::memcmp(piece.data, bytes.data() + piece.start, static_cast<std::size_t>(piece.length)))
            << "piece from " << piece.start;
    }
}

TEST(ReadAhead, AFailedReadFailsThatPieceOnlyUntilTheReadingStartsOver) {
    const std::vector<std::uint8_t> bytes = Pattern(1000);
    ReadAhead ahead(ReaderOf(bytes, 450), 1000, 100, 3);
    EXPECT_NE(ahead.piece_holding(0).data, nullptr);
    EXPECT_NE(ahead.piece_holding(350).data, nullptr);  // read before the failing one
    EXPECT_EQ(ahead.piece_holding(400).data, nullptr);
    EXPECT_EQ(ahead.piece_holding(500).data, nullptr);
    const ReadAhead::Piece again = ahead.piece_holding(40);
    ASSERT_NE(again.data, nullptr);
    EXPECT_EQ(again.start, 40);
    EXPECT_EQ(0, std::memcmp(again.data, bytes.data() + 40, 100));
}
