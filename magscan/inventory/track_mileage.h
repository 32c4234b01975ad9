#pragma once
// The mileages of a survey's track that lie inside the criteria polygons, and the range of digital
// records that covers them. The track's 24-byte point records are taken in place, in as many
// pieces as the reader hands them over.
#include <array>
#include <cstddef>
#include <cstdint>

class PolygonScreen;

struct TrackMileage {
    std::array<float, 6> slots{};   // navigation, then components 1 to 5
    std::int32_t first_record = 0;  // one point before the track enters an area
    std::int32_t last_record = 0;   // one point after it leaves, or its last point inside
};

class TrackMeasure {
public:
    explicit TrackMeasure(const PolygonScreen& screen) : screen_(screen) {}

    // Takes the next `count` point records; true once the point whose code is "999999" has been
    // met (records after it are not looked at).
    bool take(const std::uint8_t* points, std::int64_t count);
    const TrackMileage& result() const { return result_; }
    // Points taken before the end point.
    std::int64_t points_taken() const { return taken_; }

private:
    static constexpr std::size_t kBatch = 256;
    // Adds up the stretches of `count` points, of which inside[i] says whether point i is held.
    void tally(const std::uint8_t* points, const bool* inside, std::size_t count);
    // The same for `count` points (at least one) that are all held, or all not.
    void tally_inside(const std::uint8_t* points, std::size_t count);
    void tally_outside(const std::uint8_t* points, std::size_t count);

    const PolygonScreen& screen_;
    TrackMileage result_;
    std::int64_t taken_ = 0;
    bool inside_ = false;
    bool first_set_ = false;
    std::int32_t remembered_ = 0;  // record number of the last point outside every polygon
};
