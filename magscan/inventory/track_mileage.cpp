#include "magscan/inventory/track_mileage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "magscan/geometry/polygon_screen.h"
#include "magscan/inventory/inventory_layout.h"
#include "magscan/inventory/little_endian.h"

namespace {

using namespace inventory_layout;

bool EndsTrack(const std::uint8_t* point) { return std::memcmp(point + kPointCodeByte, "999999", kPointCodeLength) == 0; }

std::int32_t RecordOf(const std::uint8_t* point) { return little_endian::i4(point + kRecordNumberByte); }

// Digit j (1..6) of the point code is '2' or '3' where component j-1 was observed on the stretch
// that ends at the point: its miles count in slot j.
bool Observed(std::uint8_t digit) { return (digit | 1) == '3'; }

// The six sums, one variable each: as an array they would be packed into vector registers and
// unpacked again for every point.
struct Sums {
    float nav, c1, c2, c3, c4, c5;
    explicit Sums(const std::array<float, 6>& slots)
        : nav(slots[0]), c1(slots[1]), c2(slots[2]), c3(slots[3]), c4(slots[4]), c5(slots[5]) {}
    std::array<float, 6> slots() const { return {nav, c1, c2, c3, c4, c5}; }
    void add(const std::uint8_t* code, float miles) {
        nav += miles;
        if (Observed(code[1])) c1 += miles;
        if (Observed(code[2])) c2 += miles;
        if (Observed(code[3])) c3 += miles;
        if (Observed(code[4])) c4 += miles;
        if (Observed(code[5])) c5 += miles;
    }
};

// The miles of the stretch that ends at a point. Stretches seldom change along a track, so their
// miles are worked out again only when they do.
struct StretchMiles {
    std::int16_t stretch = 0;
    float miles = 0.0f;
    float at(const std::uint8_t* point) {
        if (const std::int16_t stored = little_endian::i2(point + kStretchByte); stored != stretch) {
            stretch = stored;
            miles = static_cast<float>(stored) / 10.0f;
        }
        return miles;
    }
};

}  // namespace

bool TrackMeasure::take(const std::uint8_t* points, std::int64_t count) {
    const std::uint8_t* const end = points + count * kRecordLength;
    const std::uint8_t* batch = points;
    std::array<bool, kBatch> inside;
    while (batch != end) {
        // The points are tested a batch at a time, before their stretches are added up: the sums
        // then stay in registers, which a call to the test would have to save for every point.
        // A batch whose box the polygons settle at once is not tested point by point.
        std::size_t n = 0;
        bool ends = false;
        std::int32_t south = std::numeric_limits<std::int32_t>::max(), north = std::numeric_limits<std::int32_t>::min();
        std::int32_t west = south, east = north;
        for (const std::uint8_t* point = batch; n < kBatch && point != end; ++n, point += kRecordLength) {
            if (EndsTrack(point)) {
                ends = true;
                break;
            }
            const std::int32_t lat = little_endian::i4(point + kLatitudeByte), lon = little_endian::i4(point + kLongitudeByte);
            south = std::min(south, lat);
            north = std::max(north, lat);
            west = std::min(west, lon);
            east = std::max(east, lon);
        }
        const std::optional<bool> all = n > 0 ? screen_.holds_stored_box(south, north, west, east) : false;
        if (all) {
            *all ? tally_inside(batch, n) : tally_outside(batch, n);
        } else {
            const std::uint8_t* point = batch;
            for (std::size_t i = 0; i < n; ++i, point += kRecordLength)
                inside[i] = screen_.holds_stored(little_endian::i4(point + kLatitudeByte),
                                                 little_endian::i4(point + kLongitudeByte));
            tally(batch, inside.data(), n);
        }
        if (ends) return true;
        batch += static_cast<std::ptrdiff_t>(n) * kRecordLength;
    }
    return false;
}

void TrackMeasure::tally(const std::uint8_t* points, const bool* inside, std::size_t count) {
    bool was_inside = inside_, first_set = first_set_;
    std::int32_t remembered = remembered_;
    std::int32_t first_record = result_.first_record, last_record = result_.last_record;
    Sums sums(result_.slots);
    StretchMiles stretch;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* point = points + i * kRecordLength;
        const std::int32_t record = RecordOf(point);
        if (inside[i]) {
            sums.add(point + kPointCodeByte, stretch.at(point));
            if (!first_set) {
                // The track's first point opens the range itself.
                first_record = taken_ == 0 && i == 0 ? record : remembered;
                first_set = true;
            }
            last_record = record;
            was_inside = true;
        } else {
            if (was_inside) last_record = record;
            remembered = record;
            was_inside = false;
        }
    }
    taken_ += static_cast<std::int64_t>(count);
    inside_ = was_inside;
    first_set_ = first_set;
    remembered_ = remembered;
    result_.first_record = first_record;
    result_.last_record = last_record;
    result_.slots = sums.slots();
}

void TrackMeasure::tally_inside(const std::uint8_t* points, std::size_t count) {
    if (!first_set_) {
        // As in tally(): the track's first point opens the range itself.
        result_.first_record = taken_ == 0 ? RecordOf(points) : remembered_;
        first_set_ = true;
    }
    Sums sums(result_.slots);
    StretchMiles stretch;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* point = points + i * kRecordLength;
        sums.add(point + kPointCodeByte, stretch.at(point));
    }
    result_.slots = sums.slots();
    result_.last_record = RecordOf(points + (count - 1) * kRecordLength);
    inside_ = true;
    taken_ += static_cast<std::int64_t>(count);
}

void TrackMeasure::tally_outside(const std::uint8_t* points, std::size_t count) {
    if (count == 0) return;
    // As in tally(): the first point outside after points inside closes the range.
    if (inside_) result_.last_record = RecordOf(points);
    remembered_ = RecordOf(points + (count - 1) * kRecordLength);
    inside_ = false;
    taken_ += static_cast<std::int64_t>(count);
}
