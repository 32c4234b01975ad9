#include "magscan/inventory/track_mileage.h"

#include <gtest/gtest.h>

#include "tests/magscan/support/polygon_values.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "magscan/geometry/point_in_polygon.h"
#include "magscan/geometry/polygon_screen.h"

namespace {

struct Point {
    double lat, lon;
    const char* code;
    std::int16_t stretch;  // tenths of a mile
    std::int32_t record;
};

void PutI4(std::uint8_t* p, std::int32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// 24-byte point records, ended by the "999999" point unless `ended` is false.
std::vector<std::uint8_t> TrackBytes(const std::vector<Point>& points, bool ended = true) {
    std::vector<std::uint8_t> bytes((points.size() + (ended ? 1 : 0)) * 24, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::uint8_t* p = bytes.data() + i * 24;
        std::memcpy(p + 4, points[i].code, 6);
        p[10] = static_cast<std::uint8_t>(points[i].stretch & 0xff);
        p[11] = static_cast<std::uint8_t>((points[i].stretch >> 8) & 0xff);
        PutI4(p + 12, static_cast<std::int32_t>(std::lround(points[i].lat * 10000)));
        PutI4(p + 16, static_cast<std::int32_t>(std::lround(points[i].lon * 10000)));
        PutI4(p + 20, points[i].record);
    }
    if (ended) std::memcpy(bytes.data() + points.size() * 24 + 4, "999999", 6);
    return bytes;
}

// Hands the records over in pieces of `piece` records, as a reader with a small buffer would.
TrackMileage Measure(const std::vector<std::uint8_t>& bytes, const std::vector<float>& polygons,
                     std::int64_t piece = 1 << 20) {
    const std::vector<AreaPolygon> areas = Polygons(polygons);
    const PolygonScreen screen(areas);
    TrackMeasure measure(screen);
    const auto records = static_cast<std::int64_t>(bytes.size() / 24);
    bool ended = false;
    for (std::int64_t first = 0; first < records && !ended; first += piece)
        ended = measure.take(bytes.data() + first * 24, std::min(piece, records - first));
    EXPECT_TRUE(ended);
    return measure.result();
}

// A rectangle from 10 to 20 north, 30 to 34.5 east.
const std::vector<float> kSquare = {4, 10, 30, 10, 34.5f, 20, 34.5f, 20, 30};

// A track along latitude 15 from longitude `start` eastward, one point per degree.
std::vector<Point> EastwardTrack(double start, int points, const char* code = "022000") {
    std::vector<Point> track;
    for (int i = 0; i < points; ++i) track.push_back({15.0, start + i, code, 15, 100 + i});
    return track;
}

}  // namespace

TEST(MeasureTrack, RecordRangeReachesOnePointBeyondTheArea) {
    struct Case { double start; int points; std::int32_t first; std::int32_t last; float nav; };
    const Case cases[] = {
        // Points 5 to 8 inside (31..34): range from point 4 to point 9.
        {27.0, 12, 103, 108, 6.0f},
        // Starts inside: point 1 opens the range; ends inside: the last point inside closes it.
        {31.0, 4, 100, 103, 6.0f},
        // Never inside: nothing counted, no range.
        {41.0, 5, 0, 0, 0.0f},
    };
    for (const auto& c : cases) {
        const TrackMileage m = Measure(TrackBytes(EastwardTrack(c.start, c.points)), kSquare);
        EXPECT_EQ(m.first_record, c.first) << c.start;
        EXPECT_EQ(m.last_record, c.last) << c.start;
        EXPECT_FLOAT_EQ(m.slots[0], c.nav) << c.start;
        // The same track handed over one point at a time.
        const TrackMileage pieces = Measure(TrackBytes(EastwardTrack(c.start, c.points)), kSquare, 1);
        EXPECT_EQ(pieces.first_record, c.first);
        EXPECT_EQ(pieces.last_record, c.last);
        EXPECT_EQ(pieces.slots, m.slots);
    }
}

TEST(MeasureTrack, ComponentsCountWhereTheirDigitIsTwoOrThree) {
    const std::vector<Point> track = {
        {15, 31, "023010", 10, 1}, {15, 32, "032301", 25, 2}, {15, 33, "099999", 7, 3}, {15, 50, "033333", 90, 4},
    };
    const TrackMileage m = Measure(TrackBytes(track), kSquare);
    const std::array<float, 6> expected{4.2f, 3.5f, 3.5f, 2.5f, 0.0f, 0.0f};
    for (int j = 0; j < 6; ++j) EXPECT_FLOAT_EQ(m.slots[j], expected[j]) << j;
}

TEST(MeasureTrack, StretchesAreTakenAsStoredAndSummedInSinglePrecision) {
    std::vector<Point> track;
    for (int i = 0; i < 10; ++i) track.push_back({15, 33, "022222", 1, i});
    track.push_back({15, 33, "022222", -5, 10});
    const TrackMileage m = Measure(TrackBytes(track), kSquare);
    float expected = 0.0f;
    for (int i = 0; i < 10; ++i) expected += 1.0f / 10.0f;
    expected += -5.0f / 10.0f;
    EXPECT_EQ(m.slots[0], expected);
}

TEST(MeasureTrack, FirstPointEndingTheTrackCollectsNothing) {
    const TrackMileage m = Measure(TrackBytes({}), kSquare);
    EXPECT_EQ(m.slots, (std::array<float, 6>{}));
    EXPECT_EQ(m.first_record, 0);
}

TEST(MeasureTrack, TrackWithoutEndPointAsksForMore) {
    const auto bytes = TrackBytes(EastwardTrack(31, 3), false);
    const std::vector<AreaPolygon> square = Polygons(kSquare);
    const PolygonScreen screen(square);
    TrackMeasure measure(screen);
    EXPECT_FALSE(measure.take(bytes.data(), 3));
    EXPECT_EQ(measure.points_taken(), 3);
}

TEST(MeasureTrack, SecondPolygonAndPolygonAcrossTheMeridian) {
    // The square, then a wrapped polygon from 170 east to 170 west (stored 170..190).
    const std::vector<float> polygons = {4, 10, 30, 10, 34.5f, 20, 34.5f, 20, 30, -4, -10, 170, -10, 190, 0, 190, 0, 170};
    const std::vector<Point> track = {
        {15, 33, "020000", 10, 1}, {-5, 175, "020000", 20, 2}, {-5, -175, "020000", 40, 3}, {-5, -165, "020000", 80, 4},
    };
    const TrackMileage m = Measure(TrackBytes(track), polygons);
    EXPECT_FLOAT_EQ(m.slots[0], 7.0f);
    EXPECT_EQ(m.last_record, 4);
}

TEST(MeasureTrack, LongRunsOfOneCodeAndStretchSumAsPointByPoint) {
    // Runs of 1 to 3,000 points with one code and stretch, in and out of the square and across
    // batches, summed in single precision one point at a time in the order of the track.
    std::mt19937 random(17);
    const char* const codes[] = {"022000", "023010", "033333", "020000"};
    std::vector<Point> track;
    std::array<float, 6> expected{};
    int record = 1;
    for (int run = 0; run < 60; ++run) {
        const int length = run % 5 == 0 ? 1 + static_cast<int>(random() % 3000) : 1 + static_cast<int>(random() % 40);
        const char* code = codes[random() % 4];
        const auto stretch = static_cast<std::int16_t>(random() % 300);
        const bool in = random() % 4 != 0;
        for (int i = 0; i < length; ++i, ++record) {
            const double lat = in ? 15 + (record % 100) / 1000.0 : 25.0;
            track.push_back({lat, 32.0 + (record % 100) / 1000.0, code, stretch, record});
            if (!in) continue;
            const float miles = static_cast<float>(stretch) / 10.0f;
            expected[0] += miles;
            for (int j = 1; j < 6; ++j)
                if (code[j] == '2' || code[j] == '3') expected[j] += miles;
        }
    }
    const std::vector<std::uint8_t> bytes = TrackBytes(track);
    for (const std::int64_t piece : {std::int64_t{1} << 20, std::int64_t{1000}, std::int64_t{7}}) {
        const TrackMileage m = Measure(bytes, kSquare, piece);
        for (int j = 0; j < 6; ++j) EXPECT_EQ(m.slots[j], expected[j]) << "slot " << j << ", pieces of " << piece;
    }
}
