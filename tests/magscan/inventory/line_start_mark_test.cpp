// Digit 1 of a track point's code marks the first point of a flight line for the tools that draw
// tracks; the search reads only digits 2 to 6, so the mark changes nothing it measures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "magscan/geometry/polygon_screen.h"
#include "magscan/inventory/track_mileage.h"
#include "tests/magscan/support/polygon_values.h"

namespace {

void PutI4(std::uint8_t* p, std::int32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// Two lines along latitude 15, through a rectangle from 30 to 34.5 east, their first points marked
// (digit 1 "1") or not.
TrackMileage MeasureTwoLines(char mark) {
    std::vector<std::uint8_t> bytes(13 * 24, 0);
    for (int i = 0; i < 12; ++i) {
        std::uint8_t* p = bytes.data() + i * 24;
        const bool first = i == 0 || i == 6;
        const std::string code = std::string(1, first ? mark : '0') + (i % 2 ? "22300" : "23200");
        std::memcpy(p + 4, code.data(), 6);
        const std::int16_t stretch = first ? 0 : 15;
        p[10] = static_cast<std::uint8_t>(stretch & 0xff);
        p[11] = static_cast<std::uint8_t>(stretch >> 8);
        PutI4(p + 12, i < 6 ? 150000 : 155000);
        PutI4(p + 16, (29 + i % 6) * 10000);
        PutI4(p + 20, 100 + i);
    }
    std::memcpy(bytes.data() + 12 * 24 + 4, "999999", 6);
    const std::vector<AreaPolygon> areas = Polygons({4, 10, 30, 10, 34.5f, 20, 34.5f, 20, 30});
    const PolygonScreen screen(areas);
    TrackMeasure measure(screen);
    EXPECT_TRUE(measure.take(bytes.data(), 13));
    return measure.result();
}

TEST(LineStartMark, TheSearchIgnoresDigitOne) {
    const TrackMileage unmarked = MeasureTwoLines('0');
    const TrackMileage marked = MeasureTwoLines('1');
    // Points 2 to 5 of each line lie inside: 8 stretches of 1.5 miles.
    EXPECT_FLOAT_EQ(unmarked.slots[0], 12.0f);
    EXPECT_EQ(marked.slots, unmarked.slots);
    EXPECT_EQ(marked.first_record, unmarked.first_record);
    EXPECT_EQ(marked.last_record, unmarked.last_record);
}

}  // namespace
