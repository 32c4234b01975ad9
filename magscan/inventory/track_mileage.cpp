#include "magscan/inventory/track_mileage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "magscan/geometry/polygon_screen.h"
#include "magscan/inventory/inventory_layout.h"
#include "magscan/inventory/little_endian.h"
#include "magscan/inventory/repeated_addition.h"

namespace {

using namespace inventory_layout;

bool EndsTrack(const std::uint8_t* point) { return std::memcmp(point + kPointCodeByte, "999999", kPointCodeLength) == 0; }

std::int32_t RecordOf(const std::uint8_t* point) { return little_endian::i4(point + kRecordNumberByte); }

// A point's code and stretch, which lie side by side: points with the same key add the same miles
// to the same sums.
static_assert(kStretchByte == kPointCodeByte + kPointCodeLength);
constexpr int kKeyBytes = kPointCodeLength + 2;
std::uint64_t KeyOf(const std::uint8_t* point) {
    std::uint64_t key = 0;
    std::memcpy(&key, point + kPointCodeByte, kKeyBytes);
    return key;
}

// Shorter runs are added a point at a time, all six sums together.
constexpr std::int64_t kShortestCountedRun = 16;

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
    void add(const std::uint8_t* code, float miles, std::int64_t times) {
        nav = AddedRepeatedly(nav, miles, times);
        float* const components[] = {&c1, &c2, &c3, &c4, &c5};
        for (int j = 0; j < 5; ++j) {
            if (Observed(code[j + 1])) *components[j] = AddedRepeatedly(*components[j], miles, times);
        }
    }
};

float MilesOf(std::int16_t stretch) { return static_cast<float>(stretch) / 10.0f; }

// The miles of the stretch that ends at a point. Stretches seldom change along a track, so their
// miles are worked out again only when they do.
struct StretchMiles {
    std::int16_t stretch = 0;
    float miles = 0.0f;
    float at(const std::uint8_t* point) {
        if (const std::int16_t stored = little_endian::i2(point + kStretchByte); stored != stretch) {
            stretch = stored;
            miles = MilesOf(stored);
        }
        return miles;
    }
};

// Whether a point's code begins "9999": a cheap first look for the end point, which is seldom true.
bool MayEndTrack(const std::uint8_t* point) {
    static constexpr char kNines[4] = {'9', '9', '9', '9'};
    std::uint32_t head = 0, nines = 0;
    std::memcpy(&head, point + kPointCodeByte, sizeof head);
    std::memcpy(&nines, kNines, sizeof nines);
    return head == nines;
}

// What one pass over a batch's points finds: how many come before the end point (all of them when
// it is not among them), the runs of one key they form, and the box their stored coordinates span.
// Along a ship's track the stretch changes every few points, so a run is counted without a branch
// on whether the key changed, which the processor could not foresee.
struct BatchScan {
    std::size_t count = 0;
    std::size_t runs = 0;
    bool ends = false;
    std::int32_t south = std::numeric_limits<std::int32_t>::max(), north = std::numeric_limits<std::int32_t>::min();
    std::int32_t west = south, east = north;

    // Takes the key of the point `count`, or, when it is the end point, ends the batch (false).
    bool take_key(const std::uint8_t* point, std::uint64_t& key, std::uint16_t* run_starts) {
        if (MayEndTrack(point) && EndsTrack(point)) {
            ends = true;
            return false;
        }
        const std::uint64_t point_key = KeyOf(point);
        run_starts[runs] = static_cast<std::uint16_t>(count);
        runs += point_key != key ? 1 : 0;
        key = point_key;
        return true;
    }
};

#if defined(__SSE2__)
// Two points at a time: their latitudes and longitudes side by side in one register (the host is
// little-endian, as the file), held against the lows and highs so far.
BatchScan ScanBatch(const std::uint8_t* batch, std::size_t available, std::uint16_t* run_starts) {
    BatchScan scan;
    __m128i low = _mm_set1_epi32(scan.south), high = _mm_set1_epi32(scan.north);
    const auto take_coordinates = [&](__m128i coordinates) {
        // SSE2 has no 32-bit minimum or maximum: a comparison picks each lane.
        const __m128i above = _mm_cmpgt_epi32(coordinates, high), below = _mm_cmpgt_epi32(low, coordinates);
        high = _mm_or_si128(_mm_and_si128(above, coordinates), _mm_andnot_si128(above, high));
        low = _mm_or_si128(_mm_and_si128(below, coordinates), _mm_andnot_si128(below, low));
    };
    const auto coordinates_of = [](const std::uint8_t* point) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(point + kLatitudeByte));
    };
    static_assert(kLongitudeByte == kLatitudeByte + 4);
    std::uint64_t key = ~KeyOf(batch);
    while (scan.count < available) {
        const std::uint8_t* point = batch + scan.count * kRecordLength;
        if (!scan.take_key(point, key, run_starts)) break;
        ++scan.count;
        const std::uint8_t* next = point + kRecordLength;
        if (scan.count == available || !scan.take_key(next, key, run_starts)) {
            take_coordinates(_mm_unpacklo_epi64(coordinates_of(point), coordinates_of(point)));
            continue;  // the loop ends there
        }
        ++scan.count;
        take_coordinates(_mm_unpacklo_epi64(coordinates_of(point), coordinates_of(next)));
    }
    alignas(16) std::int32_t lows[4], highs[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
    scan.south = std::min(lows[0], lows[2]);
    scan.west = std::min(lows[1], lows[3]);
    scan.north = std::max(highs[0], highs[2]);
    scan.east = std::max(highs[1], highs[3]);
    return scan;
}
#else
BatchScan ScanBatch(const std::uint8_t* batch, std::size_t available, std::uint16_t* run_starts) {
    BatchScan scan;
    std::uint64_t key = ~KeyOf(batch);
    for (const std::uint8_t* point = batch; scan.count < available; ++scan.count, point += kRecordLength) {
        if (!scan.take_key(point, key, run_starts)) break;
        const std::int32_t lat = little_endian::i4(point + kLatitudeByte), lon = little_endian::i4(point + kLongitudeByte);
        scan.south = std::min(scan.south, lat);
        scan.north = std::max(scan.north, lat);
        scan.west = std::min(scan.west, lon);
        scan.east = std::max(scan.east, lon);
    }
    return scan;
}
#endif

}  // namespace

bool TrackMeasure::take(const std::uint8_t* points, std::int64_t count) {
    const std::uint8_t* const end = points + count * kRecordLength;
    const std::uint8_t* batch = points;
    std::array<bool, kBatch> inside;
    std::array<std::uint16_t, kBatch + 1> run_starts;
    while (batch != end) {
        // The points are tested a batch at a time, before their stretches are added up: the sums
        // then stay in registers, which a call to the test would have to save for every point.
        // A batch whose box the polygons settle at once is not tested point by point.
        const auto left = static_cast<std::size_t>((end - batch) / kRecordLength);
        const BatchScan scan = ScanBatch(batch, std::min(kBatch, left), run_starts.data());
        const std::size_t n = scan.count;
        run_starts[scan.runs] = static_cast<std::uint16_t>(n);
        const std::optional<bool> all =
            n > 0 ? screen_.holds_stored_box(scan.south, scan.north, scan.west, scan.east) : false;
        if (all) {
            *all ? tally_inside(batch, run_starts.data(), scan.runs) : tally_outside(batch, n);
        } else {
            const std::uint8_t* point = batch;
            for (std::size_t i = 0; i < n; ++i, point += kRecordLength)
                inside[i] = screen_.holds_stored(little_endian::i4(point + kLatitudeByte),
                                                 little_endian::i4(point + kLongitudeByte));
            tally(batch, inside.data(), n);
        }
        if (scan.ends) break;
        batch += static_cast<std::ptrdiff_t>(n) * kRecordLength;
    }
    // The sums are read between pieces.
    add_run();
    return batch != end;
}

void TrackMeasure::add_run() {
    if (run_length_ == 0) return;
    std::uint8_t key[kKeyBytes];
    std::memcpy(key, &run_key_, kKeyBytes);
    const float miles = MilesOf(little_endian::i2(key + kPointCodeLength));
    Sums sums(result_.slots);
    if (run_length_ < kShortestCountedRun) {
        for (std::int64_t i = 0; i < run_length_; ++i) sums.add(key, miles);
    } else {
        sums.add(key, miles, run_length_);
    }
    result_.slots = sums.slots();
    run_length_ = 0;
}

void TrackMeasure::tally(const std::uint8_t* points, const bool* inside, std::size_t count) {
    add_run();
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

void TrackMeasure::tally_inside(const std::uint8_t* points, const std::uint16_t* run_starts, std::size_t runs) {
    if (!first_set_) {
        // As in tally(): the track's first point opens the range itself.
        result_.first_record = taken_ == 0 ? RecordOf(points) : remembered_;
        first_set_ = true;
    }
    const std::size_t count = run_starts[runs];
    if (runs * kShortestCountedRun > count) {
        // Short runs, as along a ship's track: point by point, all six sums together.
        add_run();
        Sums sums(result_.slots);
        StretchMiles stretch;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* point = points + i * kRecordLength;
            sums.add(point + kPointCodeByte, stretch.at(point));
        }
        result_.slots = sums.slots();
    } else {
        for (std::size_t r = 0; r < runs; ++r) {
            const std::uint64_t key = KeyOf(points + run_starts[r] * kRecordLength);
            if (key != run_key_) {
                add_run();
                run_key_ = key;
            }
            run_length_ += run_starts[r + 1] - run_starts[r];
        }
    }
    result_.last_record = RecordOf(points + (count - 1) * kRecordLength);
    inside_ = true;
    taken_ += static_cast<std::int64_t>(count);
}

void TrackMeasure::tally_outside(const std::uint8_t* points, std::size_t count) {
    if (count == 0) return;
    add_run();
    // As in tally(): the first point outside after points inside closes the range.
    if (inside_) result_.last_record = RecordOf(points);
    remembered_ = RecordOf(points + (count - 1) * kRecordLength);
    inside_ = false;
    taken_ += static_cast<std::int64_t>(count);
}
