#pragma once
// One inventory as the builder reads it from its text input: projects for the codes file and
// surveys with their track points, before any location is known.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "magscan/format/family.h"
#include "magscan/inventory/inventory_layout.h"

namespace builder {

// The record layouts the builder can write ("aro" and "trk"), chosen by the data base code's first
// three letters.
using Family = ::Family;

// Malformed input or an inventory that cannot be laid out; the message names file and line.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Digit 1 of a point code: "1" marks the first point of a flight line (the pen is lifted before
// it), "0" any other point. The search reads only digits 2 to 6.
inline constexpr char kLineStartMark = '1';

struct PointInput {
    std::int32_t lat = 0;  // degrees x 10,000
    std::int32_t lon = 0;  // degrees x 10,000
    std::array<char, 6> code{'0', '0', '0', '0', '0', '0'};
    std::int32_t record = 0;
    std::int16_t stretch = 0;  // tenths of a nautical mile
};

struct SurveyInput {
    std::string keld;       // up to 8 characters
    std::string survey_id;  // up to 8
    std::int32_t date_added = 0;
    std::string availability;  // up to 12
    std::string volume;        // up to 4: volume and directory numbers
    std::string data_file;     // up to 8
    std::int16_t first_year = 0;
    std::int16_t last_year = 0;
    std::int32_t digital_records = 0;
    std::int32_t track_miles = 0;
    // "trk" only: records 2, miles 2, ... records 6, miles 6, and the 20 "0"/"1" flags.
    std::array<std::int32_t, 10> trk_pairs{};
    std::string trk_flags = std::string(20, '0');
    std::vector<std::string> header_lines;  // at most 24, each at most 80 characters
    std::vector<PointInput> points;         // without the point that ends the track
};

struct ProjectInput {
    std::string code;  // up to 4 characters
    std::string name;  // up to 15
};

struct InventoryInput {
    std::vector<ProjectInput> projects;
    std::string unlisted_name;  // name on the closing "ZZZZ" line of the codes file
    std::vector<SurveyInput> surveys;
};

inline constexpr std::size_t kHeaderLineCount = inventory_layout::kHeaderLines;
inline constexpr std::size_t kHeaderLineLength = inventory_layout::kHeaderLineLength;

// The number of square codes a block of the family holds.
inline int SquareCapacity(Family family) {
    return family == Family::Trk ? inventory_layout::kTrkSquareCapacity : inventory_layout::kAroSquareCapacity;
}

}  // namespace builder
