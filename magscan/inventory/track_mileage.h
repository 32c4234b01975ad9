#pragma once
// The mileages of a survey's track that lie inside the criteria polygons, and the range of digital
// records that covers them. The track's 24-byte point records are taken in place, in as many
// pieces as the reader hands them over. Points inside that follow each other with the same code and
// stretch are added up as one run, however many batches it spans.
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
    // The same for the points of a batch (at least one) that are all held, in runs of one code and
    // stretch: run r is points run_starts[r] to run_starts[r + 1] - 1.
    void tally_inside(const std::uint8_t* points, const std::uint16_t* run_starts, std::size_t runs);
    // The same for `count` points that are all not held.
    void tally_outside(const std::uint8_t* points, std::size_t count);
    // Adds the run of points inside not yet added to the sums.
    void add_run();

    const PolygonScreen& screen_;
    TrackMileage result_;
    std::int64_t taken_ = 0;
    bool inside_ = false;
    bool first_set_ = false;
    std::int32_t remembered_ = 0;  // record number of the last point outside every polygon
    // The last points inside, with one code and stretch (their eight bytes), not yet added up.
    std::uint64_t run_key_ = 0;
    std::int64_t run_length_ = 0;
};
