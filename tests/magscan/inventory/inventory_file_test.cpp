// The inventory reader on inventories made by the builder.
#include "magscan/inventory/inventory_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "magscan/format/search_error.h"
#include "magscan/inventory/block_walk.h"
#include "magscan/inventory/inventory_codec.h"
#include "magscan/inventory/little_endian.h"
#include "tests/support/temp_folder.h"
#include "tools/lib/inventory_text.h"
#include "tools/lib/inventory_writer.h"
#include "tools/lib/track_geometry.h"

namespace {

using test_support::TempFolder;

// CD340001 has three points and header text; AB120002 gives RECORDS and MILES; AB120001 has no
// points. KELD order puts AB120001 first in the chain, though it comes last in the text.
constexpr const char* kAroInput = R"(# three surveys of two projects, listed out of KELD order
PROJECT AB12 North Sea Aero
PROJECT CD34 Labrador Shelf
SURVEY CD340001
IDENT  LAB-77
ADDED  19990101
AVAIL  44050
VOLUME 0102
FILE   LAB77DAT
YEARS  1977 1978
HEADER   LABRADOR SHELF AEROMAGNETIC SURVEY
HEADER
HEADER PROJECT LINE
POINT 55.0 -58.0 022000 1
POINT 55.5 -58.0 023300 50 2.5
POINT 56.25 -47.5 000000 100
END
SURVEY AB120002
IDENT  NS-81B
ADDED  19950412
AVAIL  45000
VOLUME 0101
FILE   NS81BDAT
YEARS  1981 1982
RECORDS 1200
MILES 812
POINT 57.1234 1.5 022000 1
END
SURVEY AB120001
IDENT  NS-81A
ADDED  19950413
AVAIL  1
VOLUME 01
FILE   NS81ADAT
YEARS  1981 1981
END
)";

// input.surveys and files.plan.blocks share their indices, which is how LocationOf maps a KELD to
// its block.
struct Built {
    builder::InventoryInput input;
    builder::BuiltFiles files;
};

// A date_sorted of 0 is replaced by 20260102, so the header's DateSorted can be checked. FamilyOf
// picks the family from the database name, such as "aro001" or "trk001".
Built Build(const TempFolder& folder, const std::string& text, const std::string& database,
            builder::BuildOptions options = {}) {
    std::istringstream in(text);
    Built built;
    built.input = builder::ReadInventoryText(in, "input.txt", builder::FamilyOf(database));
    if (options.date_sorted == 0) options.date_sorted = 20260102;
    built.files = builder::WriteInventoryFiles(built.input, folder.path(), database, options);
    return built;
}

struct Reader {
    InventoryFile file;
};

// Returns -1 for a KELD that is in no survey of the input.
std::int32_t LocationOf(const Built& built, const std::string& keld) {
    for (std::size_t i = 0; i < built.input.surveys.size(); ++i)
        if (built.input.surveys[i].keld == keld) return built.files.plan.blocks[i].location;
    return -1;
}

// Read with a window that takes a block's head, header text and first points at once, and with
// heads read alone.
TEST(InventoryFile, AroBlockReadsBackEveryField) {
    // Both reading modes must give the same fields for every read below.
    for (const bool heads_alone : {false, true}) {
        SCOPED_TRACE(heads_alone ? "heads read alone" : "heads read with their text");
        TempFolder folder;
        const Built built = Build(folder, kAroInput, "aro001");
        Reader reader;
        ASSERT_TRUE(reader.file.open(built.files.inventory, 24));
        reader.file.read_heads_alone(heads_alone);
        // One header record, then for each block 91 records before its track, one per point and
        // one end record. CD340001 has 3 points, AB120002 has 1 and AB120001 has none.
        EXPECT_EQ(reader.file.record_count(), 1 + (91 + 4) + (91 + 2) + (91 + 1));

        const InventoryHeader header = reader.file.read_header();
        // loceof is one past the last record, and is also the value a chain link takes when
        // nothing follows.
        EXPECT_EQ(header.loceof, reader.file.record_count() + 1);
        EXPECT_EQ(header.loc1st, LocationOf(built, "AB120001"));
        EXPECT_EQ(header.version, 40);
        EXPECT_EQ(header.DateSorted, 20260102);

        const std::int32_t at = LocationOf(built, "CD340001");
        const BlockHead head = reader.file.read_block_head(at);
        EXPECT_EQ(head.keld, "CD340001");
        // The survey id is padded to 8 characters and the availability to 12.
        EXPECT_EQ(head.survey_id, "LAB-77  ");
        EXPECT_EQ(head.date_added(), 19990101);
        EXPECT_EQ(head.availability, "44050       ");
        EXPECT_EQ(head.volume, "0102");
        // CD340001 ends the chain and no other project follows it, so both the next link and the
        // SkipLink are loceof.
        EXPECT_EQ(head.next_location(), header.loceof);
        EXPECT_EQ(head.SkipLink(), header.loceof);

        HeaderText text;
        reader.file.read_header_text(at, text);
        // The text after "HEADER " is kept with its leading blanks and padded to 80 characters (36
        // + 44). An empty HEADER line gives a blank line.
        EXPECT_EQ(text[0], "  LABRADOR SHELF AEROMAGNETIC SURVEY" + std::string(44, ' '));
        EXPECT_EQ(text[1], std::string(80, ' '));
        EXPECT_EQ(text[2], "PROJECT LINE" + std::string(68, ' '));
        // There are 24 lines; those the input does not give are blank.
        EXPECT_EQ(text[23], std::string(80, ' '));

        std::int16_t first = 0, last = 0;
        reader.file.read_years(at, first, last);
        EXPECT_EQ(first, 1977);
        EXPECT_EQ(last, 1978);

        // Points in the squares 50N 60W (7505) and 50N 50W (7504).
        const SquareList squares = reader.file.read_squares(at, Family::Aro);
        // Codes come sorted ascending. An aro block has room for 70, and the slots past the count
        // hold 0.
        EXPECT_EQ(squares.count, 2);
        EXPECT_EQ(squares.capacity, 70);
        EXPECT_EQ(squares.codes[0], 7504);
        EXPECT_EQ(squares.codes[1], 7505);
        EXPECT_EQ(squares.codes[2], 0);

        const BlockBody body = reader.file.read_block_body(at, Family::Aro);
        EXPECT_EQ(body.digital_records[0], 100);  // the last point's record number
        EXPECT_EQ(body.volume, "0102");
        EXPECT_EQ(body.data_file, "LAB77DAT");
        // The corners are whole degrees around the points: the southmost 55.0 and westmost -58.0
        // stay, while the northmost 56.25 becomes 57 and the eastmost -47.5 becomes -47.
        EXPECT_EQ(body.corner1_lat, 55);
        EXPECT_EQ(body.corner2_lat, 57);
        EXPECT_EQ(body.corner1_lon, -58);
        EXPECT_EQ(body.corner2_lon, -47);
        EXPECT_EQ(body.first_year, 1977);
        EXPECT_EQ(body.last_year, 1978);
        // An aro block uses only slot 0 of the records and miles.
        EXPECT_EQ(body.digital_records[1], 0);

        TrackPoint point;
        // Points are numbered from 1. A first point has a stretch of 0, and positions are stored
        // in ten-thousandths of a degree (55.0 is 550000).
        reader.file.read_track_point(at, 1, point);
        EXPECT_EQ(std::string(point.code.begin(), point.code.end()), "022000");
        EXPECT_EQ(point.stretch, 0);
        EXPECT_EQ(point.lat, 550000);
        EXPECT_EQ(point.lon, -580000);
        EXPECT_EQ(point.record, 1);
        reader.file.read_track_point(at, 2, point);
        EXPECT_EQ(std::string(point.code.begin(), point.code.end()), "023300");
        // The given 2.5 miles are stored in tenths as 25.
        EXPECT_EQ(point.stretch, 25);
        EXPECT_EQ(point.record, 50);
        reader.file.read_track_point(at, 3, point);
        EXPECT_EQ(point.lat, 562500);
        EXPECT_EQ(point.lon, -475000);
        // Not given: the geodesic from the point before (357.376 miles); the track miles add up the
        // stretches.
        EXPECT_EQ(point.stretch, 3574);
        // (25 + 3574) / 10 = 359.9, which rounds to 360 miles.
        EXPECT_EQ(body.miles[0], std::llround((25 + point.stretch) / 10.0));
        // A code of 000000 does not end the track; only the end record written after the last
        // point does.
        EXPECT_FALSE(point.ends_track());
        reader.file.read_track_point(at, 4, point);
        EXPECT_TRUE(point.ends_track());
    }
}

TEST(InventoryFile, BytesInMemoryReadAsTheFile) {
    TempFolder folder;
    const Built built = Build(folder, kAroInput, "aro001");
    Reader file, memory;
    ASSERT_TRUE(file.file.open(built.files.inventory, 24));
    const std::string bytes = test_support::read_file(built.files.inventory);
    memory.file.open_bytes("aro001.inv", std::vector<std::uint8_t>(bytes.begin(), bytes.end()), 24);
    EXPECT_EQ(memory.file.record_count(), file.file.record_count());
    EXPECT_EQ(memory.file.read_header().loc1st, file.file.read_header().loc1st);
    const std::int32_t at = LocationOf(built, "CD340001");
    const BlockHead head = memory.file.read_block_head(at);
    EXPECT_EQ(head.keld, "CD340001");
    EXPECT_EQ(head.next_location(), file.file.read_block_head(at).next_location());
    EXPECT_EQ(memory.file.read_block_body(at, Family::Aro).data_file, "LAB77DAT");
    EXPECT_EQ(memory.file.read_squares(at, Family::Aro).count, file.file.read_squares(at, Family::Aro).count);
    TrackPoint from_file, from_memory;
    for (std::int32_t n = 1; n <= 4; ++n) {
        file.file.read_track_point(at, n, from_file);
        memory.file.read_track_point(at, n, from_memory);
        EXPECT_EQ(from_memory.lat, from_file.lat) << n;
        EXPECT_EQ(from_memory.code, from_file.code) << n;
    }
    EXPECT_TRUE(from_memory.ends_track());
    // Bytes cut short end like a cut file.
    memory.file.open_bytes("cut.inv", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 30 * 24), 24);
    HeaderText text;
    EXPECT_THROW(memory.file.read_header_text(2, text), SearchError);
}

// Given RECORDS and MILES override what the single point would give.
TEST(InventoryFile, GivenRecordsAndMilesAreStoredAsGiven) {
    TempFolder folder;
    const Built built = Build(folder, kAroInput, "aro001");
    Reader reader;
    ASSERT_TRUE(reader.file.open(built.files.inventory, 24));
    const BlockBody body = reader.file.read_block_body(LocationOf(built, "AB120002"), Family::Aro);
    EXPECT_EQ(body.digital_records[0], 1200);
    EXPECT_EQ(body.miles[0], 812);
}

TEST(InventoryFile, TrkBlockHoldsPairsFlagsAndThirtySquares) {
    const std::string input = R"(SURVEY TR000001
IDENT  CRUISE1
ADDED  20010203
AVAIL  123456789012
VOLUME 0304
FILE   CR1DATA
YEARS  2000 2001
PAIRS  11 12 21 22 31 32 41 42 51 52
FLAGS  10100000000000000011
POINT  -5.0 5.0 022000 7 1.0
POINT  -15.0 -15.0 022000 8 1.0
POINT  35.0 125.0 022000 9 1.0
POINT  5.0 -5.0 022000 10 1.0
END
)";
    TempFolder folder;
    const Built built = Build(folder, input, "trk001");
    Reader reader;
    ASSERT_TRUE(reader.file.open(built.files.inventory, 24));
    // The only survey starts right after the header record, at location 2.
    const std::int32_t at = reader.file.read_header().loc1st;
    EXPECT_EQ(at, 2);

    const BlockBody body = reader.file.read_block_body(at, Family::Trk);
    // Records are the last point's 10. The four given stretches of 1.0 mile sum to 4 miles.
    EXPECT_EQ(body.digital_records[0], 10);
    EXPECT_EQ(body.miles[0], 4);
    // Each PAIRS pair fills one slot from 1 to 5 in order: slot 1 gets records 11 and miles 12,
    // slot 2 gets 21 and 22, and so on.
    for (int slot = 1; slot < 6; ++slot) {
        EXPECT_EQ(body.digital_records[slot], slot * 10 + 1);
        EXPECT_EQ(body.miles[slot], slot * 10 + 2);
    }
    EXPECT_EQ(body.trk_flags, "10100000000000000011");
    EXPECT_EQ(body.corner1_lat, -15);
    EXPECT_EQ(body.corner2_lat, 35);
    EXPECT_EQ(body.corner1_lon, -15);
    EXPECT_EQ(body.corner2_lon, 125);

    // One square per quadrant: 0-10S 0-10E, 10-20S 10-20W, 30-40N 120-130E, 0-10N 0-10W.
    const SquareList squares = reader.file.read_squares(at, Family::Trk);
    // A trk block has room for 30 squares.
    EXPECT_EQ(squares.capacity, 30);
    ASSERT_EQ(squares.count, 4);
    EXPECT_EQ(squares.codes[0], 1312);
    EXPECT_EQ(squares.codes[1], 3000);
    EXPECT_EQ(squares.codes[2], 5101);
    EXPECT_EQ(squares.codes[3], 7000);
    // The aro place of the squares holds the trk pairs instead.
    EXPECT_NE(reader.file.read_squares(at, Family::Aro).count, 4);
}

TEST(InventoryFile, WalkFollowsTheChainWhereverBlocksLie) {
    std::string input;
    const char* kelds[] = {"BB010002", "AA000001", "BB010001", "AA000002", "CC000001", "AA000003", "BB020001"};
    for (const char* keld : kelds)
        input += std::string("SURVEY ") + keld +
                 "\nIDENT X\nADDED 1\nAVAIL 1\nVOLUME 0101\nFILE F\nYEARS 1 2\nPOINT 1 1 022000 1\nEND\n";
    const std::vector<std::string> chain = {"AA000001", "AA000002", "AA000003", "BB010001",
                                            "BB010002", "BB020001", "CC000001"};
    // Each block's SkipLink goes to the first block whose first four KELD characters differ, so
    // BB010001 and BB010002 skip to BB020001. The empty entry marks the last group, which links to
    // loceof.
    const std::vector<std::string> skip_to = {"BB010001", "BB010001", "BB010001", "BB020001",
                                              "BB020001", "CC000001", ""};
    // The text lists the KELDs out of order, so even the input order puts the blocks out of chain
    // order.
    for (const auto order : {builder::FileOrder::Reversed, builder::FileOrder::Shuffled, builder::FileOrder::Input}) {
        TempFolder folder;
        builder::BuildOptions options;
        options.order = order;
        options.seed = 7;
        const Built built = Build(folder, input, "aro001", options);
        Reader reader;
        ASSERT_TRUE(reader.file.open(built.files.inventory, 24));
        const InventoryHeader header = reader.file.read_header();

        std::vector<std::string> visited;
        bool in_file_order = true;
        std::int32_t location = header.loc1st, previous = 0;
        // The size bound stops a chain that goes round, instead of looping for ever.
        while (location != header.loceof && visited.size() <= chain.size()) {
            const BlockHead head = reader.file.read_block_head(location);
            const std::size_t k = visited.size();
            const std::string& expected_skip = skip_to[k];
            EXPECT_EQ(head.SkipLink(), expected_skip.empty() ? header.loceof : LocationOf(built, expected_skip))
                << head.keld;
            // Stays true only if every location along the chain is larger than the one before.
            in_file_order = in_file_order && location > previous;
            visited.push_back(head.keld);
            previous = location;
            location = head.next_location();
        }
        EXPECT_EQ(visited, chain);
        EXPECT_FALSE(in_file_order) << "the blocks should lie out of chain order";
    }
}

// AB120001 has no points, so its first track point is the end record, and its records, miles and
// squares are 0.
TEST(InventoryFile, BlockWhoseFirstPointEndsTheTrack) {
    TempFolder folder;
    const Built built = Build(folder, kAroInput, "aro001");
    Reader reader;
    ASSERT_TRUE(reader.file.open(built.files.inventory, 24));
    const std::int32_t at = LocationOf(built, "AB120001");
    TrackPoint point;
    reader.file.read_track_point(at, 1, point);
    EXPECT_TRUE(point.ends_track());
    const BlockBody body = reader.file.read_block_body(at, Family::Aro);
    EXPECT_EQ(body.digital_records[0], 0);
    EXPECT_EQ(body.miles[0], 0);
    EXPECT_EQ(reader.file.read_squares(at, Family::Aro).count, 0);
    // The next block starts right after the end point.
    EXPECT_EQ(reader.file.read_block_head(at + 92).keld.substr(0, 4), "AB12");
}

TEST(InventoryFile, HeaderOfVersionAndSortState) {
    TempFolder folder;
    builder::BuildOptions options;
    // An unsorted build writes loc1st as 0, and the version is read back as written.
    options.version = 41;
    options.sorted = false;
    const Built built = Build(folder, kAroInput, "aro001", options);
    Reader reader;
    ASSERT_TRUE(reader.file.open(built.files.inventory, 24));
    const InventoryHeader header = reader.file.read_header();
    EXPECT_EQ(header.version, 41);
    EXPECT_EQ(header.loc1st, 0);
}

// Every read that leaves the file or the blocks is an error naming file and location.
TEST(InventoryFile, ReadsOutOfBoundsAreErrorsNamingFileAndLocation) {
    TempFolder folder;
    const Built built = Build(folder, kAroInput, "aro001");
    const std::string path = built.files.inventory;
    // The file holds whole 24-byte records, so its size over 24 gives the last location.
    const std::int64_t records = static_cast<std::int64_t>(std::filesystem::file_size(path)) / 24;
    const std::int32_t last_block = LocationOf(built, "CD340001");
    const std::string truncated = folder / "cut.inv";
    std::filesystem::copy_file(path, truncated);
    // The copy keeps records 1 to last_block + 6 whole, plus 5 bytes of the next, so the block's
    // head can be read but its header text and squares run past the end.
    std::filesystem::resize_file(truncated, (last_block + 6) * 24 + 5);
    const std::string empty = folder.write("empty.inv", "");
    // Two hundred zeroed 12-byte records: such an inventory opens, but holds no survey block
    // layout.
    const std::string hyd = folder.write("hyd001.inv", std::string(12 * 200, '\0'));

    // %L is replaced by the location and the file path is added at the end (see the loop below),
    // so each message names both.
    const std::string no_block = "ERROR, location %L leads to no survey block in the inventory: ";
    const std::string beyond = "ERROR, read beyond the end of the inventory at location %L: ";
    const std::string no_layout = "ERROR, 12-byte inventory records hold no survey block; cannot read location %L of the inventory: ";
    struct Case {
        const char* name;
        std::string file;
        int record_length;
        std::int32_t location;
        std::string message;
        std::function<void(InventoryFile&, std::int32_t)> read;
    };
    // Shared sinks for the reads; the negative-location case passes the same field for both years,
    // since only the error matters.
    TrackPoint point;
    HeaderText text;
    const std::vector<Case> cases = {
        {"location 0", path, 24, 0, no_block, [](InventoryFile& f, std::int32_t l) { f.read_block_head(l); }},
        {"header record", path, 24, 1, no_block, [](InventoryFile& f, std::int32_t l) { f.read_block_head(l); }},
        {"negative", path, 24, -7, no_block, [&](InventoryFile& f, std::int32_t l) { f.read_years(l, point.stretch, point.stretch); }},
        {"loceof", path, 24, static_cast<std::int32_t>(records + 1), no_block, [](InventoryFile& f, std::int32_t l) { f.read_block_head(l); }},
        {"far beyond", path, 24, 2000000000, no_block, [&](InventoryFile& f, std::int32_t l) { f.read_header_text(l, text); }},
        {"last record", path, 24, static_cast<std::int32_t>(records), beyond, [](InventoryFile& f, std::int32_t l) { f.read_block_head(l); }},
        {"track past the end", path, 24, last_block, beyond, [&](InventoryFile& f, std::int32_t l) { f.read_track_point(l, 5, point); }},
        {"huge point number", path, 24, last_block, beyond, [&](InventoryFile& f, std::int32_t l) { f.read_track_point(l, 2147483647, point); }},
        {"point 0", path, 24, last_block, no_block, [&](InventoryFile& f, std::int32_t l) { f.read_track_point(l, 0, point); }},
        {"truncated header text", truncated, 24, last_block, beyond, [&](InventoryFile& f, std::int32_t l) { f.read_header_text(l, text); }},
        {"truncated header text, checked", truncated, 24, last_block, beyond, [](InventoryFile& f, std::int32_t l) { f.check_header_text(l); }},
        {"far beyond, checked", path, 24, 2000000000, no_block, [](InventoryFile& f, std::int32_t l) { f.check_header_text(l); }},
        {"hyd header text, checked", hyd, 12, 2, no_layout, [](InventoryFile& f, std::int32_t l) { f.check_header_text(l); }},
        {"truncated squares", truncated, 24, last_block, beyond, [](InventoryFile& f, std::int32_t l) { f.read_squares(l, Family::Trk); }},
        {"empty file header", empty, 24, 1, beyond, [](InventoryFile& f, std::int32_t) { f.read_header(); }},
        {"hyd block head", hyd, 12, 2, no_layout, [](InventoryFile& f, std::int32_t l) { f.read_block_head(l); }},
        {"hyd track point", hyd, 12, 2, no_layout, [&](InventoryFile& f, std::int32_t l) { f.read_track_point(l, 1, point); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader;
        // Opening succeeds even for the empty and cut files; the errors come only from the reads.
        ASSERT_TRUE(reader.file.open(c.file, c.record_length));
        std::string message = c.message;
        message.replace(message.find("%L"), 2, std::to_string(c.location));
        message += c.file;
        try {
            c.read(reader.file, c.location);
            ADD_FAILURE() << "no error";
        } catch (const SearchError& error) {
            EXPECT_EQ(error.message, message);
            EXPECT_EQ(error.caption, "INVENTORY ERROR!");
            // Every one of these errors is boxed, with the inventory caption.
            EXPECT_TRUE(error.boxed);
        }
    }
}

TEST(InventoryFile, HydInventoryOpensWithTwelveByteRecordsAndReadsItsHeader) {
    TempFolder folder;
    InventoryHeader written;
    written.loceof = 9;
    written.loc1st = 2;
    written.version = 40;
    written.DateSorted = 19980101;
    const auto record = EncodeHeader(written);
    // Zero bytes follow the encoded header. With 12-byte records the count is 8, and the header
    // read must give back each field as encoded.
    const std::string path =
        folder.write("hyd001.inv", std::string(record.begin(), record.end()) + std::string(12 * 6, '\0'));
    Reader reader;
    ASSERT_TRUE(reader.file.open(path, 12));
    EXPECT_EQ(reader.file.record_count(), 8);
    const InventoryHeader header = reader.file.read_header();
    EXPECT_EQ(header.loceof, 9);
    EXPECT_EQ(header.loc1st, 2);
    EXPECT_EQ(header.version, 40);
    EXPECT_EQ(header.DateSorted, 19980101);
}

// Records that each hold their own number, for following reads through the buffers.
std::vector<std::uint8_t> NumberedRecords(std::int32_t count) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * 24);
    for (std::int32_t r = 1; r <= count; ++r)
        for (int k = 0; k < 6; ++k) little_endian::put_i4(bytes.data() + (r - 1) * 24 + 4 * k, r * 8 + k);
    return bytes;
}

// A walk's reads: block heads, and tracks streamed from them, some short, some longer than any
// buffer, some read only in part (as when a polygon search moves on), going forward and back.
void ExpectRecordsAsStored(InventoryFile& inventory, std::int32_t records) {
    struct Step {
        std::int32_t location;
        std::int64_t records;  // track records to read from L+91
    };
    // Steps jump forward and back over 60000 records. Some tracks reach the end of the file: the
    // last step's 59998 records from location 2 are cut at record 60000.
    const Step walk[] = {
        {2, 5},       {98, 300},   {489, 25000}, {25580, 90},  {25761, 1},  {25853, 11000},
        {36944, 10},  {100, 200},  {50000, 9000}, {59000, 1000}, {30000, 20}, {2, 59998},
    };
    for (const Step& step : walk) {
        SCOPED_TRACE(step.location);
        EXPECT_EQ(inventory.read_block_head(step.location).numbers[1], step.location * 8 + 1);
        std::int64_t record = step.location + 91;
        // Stops at the last record, so no track record past the file is asked for.
        const std::int64_t end = std::min<std::int64_t>(record + step.records, records + 1);
        while (record < end) {
            // A run starts at the asked record, holds at least one record while any remain, and
            // may be shorter or longer than the track still wanted; the loop picks up where it
            // ends.
            const InventoryFile::RecordRun run = inventory.track_records(record);
            ASSERT_GT(run.count, 0) << record;
            // The run may reach past the wanted end, so k is bounded by end too.
            for (std::int64_t k = 0; k < run.count && record + k < end; ++k)
                ASSERT_EQ(little_endian::i4(run.data + k * 24 + 20), (record + k) * 8 + 5) << record + k;
            record += run.count;
        }
        // Mapped pages given back are read again as they were.
        inventory.release_before(step.location);
    }
    // Past the last record a run is empty; at the last record it holds that one record.
    EXPECT_EQ(inventory.track_records(records + 1).count, 0);
    EXPECT_EQ(inventory.track_records(records).count, 1);
}

TEST(InventoryFile, TracksStreamTheirRecordsAsStoredWhereverTheWalkGoes) {
    constexpr std::int32_t kRecords = 60000;
    InventoryFile inventory;
    inventory.open_bytes("numbered.inv", NumberedRecords(kRecords), 24);
    ExpectRecordsAsStored(inventory, kRecords);
}

// The same walk over a file read in place, through its map and by siblings of the reader, one
// of them on a thread of its own while the first reads.
TEST(InventoryFile, AFileReadsTheSameInPlaceThroughItsMapAndBySiblings) {
    constexpr std::int32_t kRecords = 60000;
    test_support::TempFolder folder;
    const std::vector<std::uint8_t> bytes = NumberedRecords(kRecords);
    const std::string path = folder.write("numbered.inv", std::string(bytes.begin(), bytes.end()));
    InventoryFile inventory;
    ASSERT_TRUE(inventory.open(path, 24));
    ExpectRecordsAsStored(inventory, kRecords);
    // read_in_order(true) switches the reader to its map. A sibling starts unmapped until it is
    // switched itself, and read_in_order(false) switches back.
    inventory.read_in_order(true);
    EXPECT_TRUE(inventory.reads_mapped());
    std::unique_ptr<InventoryFile> sibling = inventory.sibling();
    EXPECT_FALSE(sibling->reads_mapped());
    // The sibling's walk runs on its own thread while the first reader walks the same file.
    std::thread other([&] { ExpectRecordsAsStored(*sibling, kRecords); });
    ExpectRecordsAsStored(inventory, kRecords);
    other.join();
    sibling->read_in_order(true);
    ExpectRecordsAsStored(*sibling, kRecords);
    inventory.read_in_order(false);
    EXPECT_FALSE(inventory.reads_mapped());
    ExpectRecordsAsStored(inventory, kRecords);
}

// Bytes in memory that count the reads made from them.
class CountedSource final : public InventoryFile::Source {
public:
    // Takes the bytes over; read_at is const, which is why the read counter is mutable.
    explicit CountedSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    bool read_at(std::int64_t offset, std::uint8_t* destination, std::size_t count) const override {
        ++reads;
        // offset is checked against the size before size() - offset is taken, so the subtraction
        // is never negative; a read past the end fails without copying.
        if (offset < 0 || offset > size() || count > static_cast<std::size_t>(size() - offset)) return false;
        std::memcpy(destination, bytes_.data() + offset, count);
        return true;
    }
    mutable std::atomic<int> reads = 0;

private:
    std::vector<std::uint8_t> bytes_;
};

// A walk through short blocks, most of them passed over and every fifth one's track read, as a
// polygon search that tests no header words reads them: heads read alone must not keep the tracks
// from streaming in big pieces, which hold the heads that follow.
TEST(InventoryFile, AWalkThroughShortBlocksThatReadsSomeTracksReadsInBigPieces) {
    constexpr int kSurveys = 3000;
    std::string text;
    for (int survey = 0; survey < kSurveys; ++survey) {
        text += "SURVEY P" + std::to_string(1000000 + survey) + "\nIDENT X\nADDED 1\nAVAIL 1\nVOLUME 0101\nFILE F\nYEARS 1 2\n";
        // Track lengths run from 30 to 80 points (survey % 51), with latitudes 0.001 degrees
        // apart.
        for (int point = 0; point < 30 + survey % 51; ++point)
            text += "POINT " + std::to_string(10 + point * 0.001) + " 20 022000 " + std::to_string(point + 1) + "\n";
        text += "END\n";
    }
    std::istringstream in(text);
    const builder::InventoryInput input = builder::ReadInventoryText(in, "short.txt", Family::Aro);
    std::ostringstream out;
    // Default options are used and the inventory is written to memory, so every read goes through
    // the counting source.
    builder::WriteInventory(input, builder::BuildOptions{}, out);
    const std::string written = out.str();
    auto source = std::make_shared<CountedSource>(std::vector<std::uint8_t>(written.begin(), written.end()));

    InventoryFile inventory;
    inventory.open_source("short.inv", source, 24);
    // Checked mode with no list: the walk reads heads alone and follows the chain.
    BlockWalk walk(inventory, inventory.read_header(), nullptr, HeaderTextUse::Checked);
    std::int32_t location = 0;
    BlockHead head;
    HeaderText text_lines;
    int blocks = 0, points = 0;
    while (walk.next(location, head, text_lines)) {
        // Every fifth block's track is read; track_read tells the walk whether the track behind
        // the head was read.
        const bool read = blocks++ % 5 == 0;
        walk.track_read(read);
        if (!read) continue;
        // Points are counted until the run holding the end code 999999 is found, the same stop a
        // track reader uses.
        for (std::int64_t record = location + inventory_layout::kFirstTrackRecord;;) {
            const InventoryFile::RecordRun run = inventory.track_records(record);
            ASSERT_GT(run.count, 0);
            std::int64_t i = 0;
            while (i < run.count && std::memcmp(run.data + i * 24 + inventory_layout::kPointCodeByte, "999999", 6) != 0) ++i;
            points += static_cast<int>(i);
            // The end point lies in this run, so the track is done; otherwise the next run
            // follows.
            if (i < run.count) break;
            record += run.count;
        }
    }
    EXPECT_EQ(blocks, kSurveys);
    int expected_points = 0;
    // The expected count sums the points of the same blocks, surveys 0, 5, 10 and so on.
    for (int survey = 0; survey < kSurveys; survey += 5) expected_points += 30 + survey % 51;
    EXPECT_EQ(points, expected_points);
    // Streaming, the 9 MB take about 130 reads; with the tracks read from their start in small first
    // pieces, and the heads between them one by one, about 400.
    EXPECT_LT(source->reads.load(), kSurveys / 12) << "reads for " << blocks << " blocks";
}

TEST(InventoryFile, MissingFileDoesNotOpen) {
    Reader reader;
    // A path that cannot be opened gives false and leaves the reader closed.
    EXPECT_FALSE(reader.file.open("/nonexistent/aro001.inv", 24));
    EXPECT_FALSE(reader.file.is_open());
}

}  // namespace
