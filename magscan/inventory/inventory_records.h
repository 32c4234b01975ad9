#pragma once
// The records of an inventory as the search reads them (24-byte record families "aro" and "trk").
#include <array>
#include <cstdint>
#include <string>

struct InventoryHeader {
    std::int32_t loceof = 0;   // the walk ends on reaching this location
    std::int32_t loc1st = 0;   // first block in sorted order; 0 = not sorted
    std::int32_t unnamed = 0;
    std::int32_t version = 0;  // 40 for version 4.0
    std::int32_t DateSorted = 0;
};

// Record L, and the first 16 bytes of records L+1 and L+2 of a block.
struct BlockHead {
    std::array<std::int32_t, 6> numbers{};  // [2] next location, [3] SkipLink, [5] date added
    std::string keld;          // 8 characters
    std::string survey_id;     // 8 characters
    std::string availability;  // 12 characters
    std::string volume;        // 4 characters

    std::int32_t next_location() const { return numbers[2]; }
    std::int32_t SkipLink() const { return numbers[3]; }
    std::int32_t date_added() const { return numbers[5]; }
};

// 24 lines of 80 characters.
using HeaderText = std::array<std::string, 24>;

struct SquareList {
    std::int16_t count = 0;              // as stored
    std::array<std::int16_t, 70> codes{};  // 70 for "aro", 30 used for "trk"
    int capacity = 70;
    // The number of codes that may be used: the stored count, within what the record holds.
    int usable() const { return count < 0 ? 0 : (count > capacity ? capacity : count); }
};

struct BlockBody {
    // Slot 1 is the whole track; slots 2..6 only in "trk" blocks. Index 0 = slot 1.
    std::array<std::int32_t, 6> digital_records{};
    std::array<std::int32_t, 6> miles{};
    std::string volume;     // 4 characters
    std::string data_file;  // 8 characters
    std::int16_t corner1_lat = 0, corner2_lat = 0, corner1_lon = 0, corner2_lon = 0;
    std::int16_t first_year = 0, last_year = 0;
    std::string trk_flags;  // 20 characters, "trk" only
};

struct TrackPoint {
    std::int32_t number = 0;     // not used by the search; the builder numbers the points from 1
    std::array<char, 6> code{};  // six digits; "999999" ends the track
    std::int16_t stretch = 0;  // tenths of a nautical mile
    std::int32_t lat = 0;      // degrees x 10,000
    std::int32_t lon = 0;
    std::int32_t record = 0;

    bool ends_track() const {
        for (char c : code)
            if (c != '9') return false;
        return true;
    }
};
