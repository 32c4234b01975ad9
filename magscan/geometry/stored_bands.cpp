#include "magscan/geometry/stored_bands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "magscan/geometry/point_in_polygon.h"
#include "magscan/geometry/stored_degrees.h"

namespace {

constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kAlways = std::numeric_limits<std::int32_t>::min();

// Bands a box may cross and still be settled at once.
constexpr int kBoxBands = 4;

// FirstStored, searching outward from the stored value of `degrees` first: the answer lies within
// a step or two of it, so a polygon of many bands is set up quickly.
template <typename Predicate>
std::int64_t FirstStoredNear(const StoredRange& range, double degrees, Predicate reached) {
    const std::int64_t low = range.first, high = range.last;
    auto holds = [&](std::int64_t v) { return v > high || reached(static_cast<std::int32_t>(v)); };
    const double guess = std::floor(degrees * 10000.0);
    const std::int64_t start =
        std::isfinite(guess) ? static_cast<std::int64_t>(std::clamp(guess, static_cast<double>(low), static_cast<double>(high + 1)))
                             : low;
    std::int64_t step = 1;
    if (holds(start)) {
        for (std::int64_t below = start; below > low; step *= 2) {
            const std::int64_t next = std::max(low, below - step);
            if (!holds(next)) return FirstStored(next + 1, below - 1, reached);
            below = next;
        }
        return low;
    }
    for (std::int64_t above = start;; step *= 2) {
        const std::int64_t next = std::min(high + 1, above + step);
        if (holds(next)) return FirstStored(above + 1, next - 1, reached);
        above = next;
    }
}

}  // namespace

StoredBands::StoredBands(const BandedPolygon& test, StoredRange lat, StoredRange kept, StoredRange moved) {
    // Whole-number comparisons stand in for the float ones only well inside the 32-bit range.
    constexpr std::int32_t kLimit = 1 << 30;
    if (!test.indexed() || lat.empty() || lat.first < -kLimit || lat.last > kLimit) return;
    const StoredRange sides[2] = {kept, moved};
    for (const StoredRange& side : sides)
        if (!side.empty() && (side.first < -kLimit || side.last > kLimit)) return;

    const int bands = test.band_count();
    band_first_.resize(static_cast<std::size_t>(bands));
    for (int band = 0; band < bands; ++band)
        band_first_[static_cast<std::size_t>(band)] = static_cast<std::int32_t>(
            band == 0 ? lat.first : FirstStored(lat.first, lat.last, [&](std::int32_t v) { return test.band_of(StoredDegrees(v)) >= band; }));

    // The last stored value before the comparison `reached` first holds in the range; it first
    // holds near `degrees`.
    auto before = [](const StoredRange& range, double degrees, auto reached) {
        return static_cast<std::int32_t>(FirstStoredNear(range, degrees, reached) - 1);
    };
    // On the moved side a tested longitude's stored value lies 360 degrees east of it against a
    // polygon whose test moves longitudes above 180 west, and 360 degrees west against a wrapped one.
    const double moved_by = test.count() > 0 ? 360.0 : -360.0;
    bands_.resize(static_cast<std::size_t>(bands));
    for (int index = 0; index < bands; ++index) {
        Band& band = bands_[static_cast<std::size_t>(index)];
        const BandedPolygon::Group* group = test.only_group(index);
        for (int lane = 0; lane < kLanes; ++lane) {
            if (!group) {
                // Every lane counts and comes near every point: nothing is settled here.
                band.lat_above[lane] = kAlways;
                band.lat_below[lane] = kNever;
                for (int side = 0; side < 2; ++side) {
                    band.east[side][lane] = kNever;
                    band.west[side][lane] = kAlways;
                }
                continue;
            }
            const float lo = group->lo_lat[lane], hi = group->hi_lat[lane];
            const float west = group->west[lane], east = group->east[lane];
            band.lat_above[lane] = before(lat, lo, [&](std::int32_t v) { return StoredDegrees(v) > lo; });
            band.lat_below[lane] = before(lat, hi, [&](std::int32_t v) { return StoredDegrees(v) > hi; }) + 1;
            for (int side = 0; side < 2; ++side) {
                const StoredRange& range = sides[side];
                if (range.empty()) {
                    band.east[side][lane] = kNever;
                    band.west[side][lane] = kAlways;
                    continue;
                }
                auto tested = [&](std::int32_t v) { return TestedLongitude(test.count(), StoredDegrees(v)); };
                const double shift = side == kMoved ? moved_by : 0.0;
                band.east[side][lane] = before(range, east + shift, [&](std::int32_t v) { return tested(v) > east; });
                band.west[side][lane] = before(range, west + shift, [&](std::int32_t v) { return tested(v) >= west; });
            }
        }
    }
}

// The last band that begins at or below the latitude (bands too thin to hold a stored value begin
// where the next one does, and are passed over).
int StoredBands::band_of(std::int32_t lat) const {
    const auto after = std::upper_bound(band_first_.begin() + 1, band_first_.end(), lat);
    return static_cast<int>(after - band_first_.begin()) - 1;
}

int StoredBands::settles_box(std::int32_t south, std::int32_t north, std::int32_t west, std::int32_t east,
                             Side side) const {
    if (bands_.empty()) return -1;
    const int first = band_of(south), last = band_of(north);
    // A box across many bands is left to its points, each of which meets one band.
    if (last - first >= kBoxBands) return -1;
    int answer = -1;
    for (int index = first; index <= last; ++index) {
        const Band& band = bands_[static_cast<std::size_t>(index)];
        // The box's latitudes in this band.
        const std::int32_t low = std::max(south, band_first_[static_cast<std::size_t>(index)]);
        const std::int32_t high = index == last ? north : band_first_[static_cast<std::size_t>(index) + 1] - 1;
        if (low > high) continue;
        unsigned east_of = 0;
        for (int lane = 0; lane < kLanes; ++lane) {
            // The lane counts at the latitudes of an interval: at all of the box's, or at none.
            const bool counts_all = low > band.lat_above[lane] && high < band.lat_below[lane];
            const bool counts_none = high <= band.lat_above[lane] || low >= band.lat_below[lane];
            if (!counts_all && !counts_none) return -1;
            if (counts_none) continue;
            // Every longitude of the box east of the lane's crossings, or west of them all.
            if (west > band.east[side][lane]) ++east_of;
            else if (east > band.west[side][lane]) return -1;
        }
        const int parity = static_cast<int>(east_of & 1);
        if (answer >= 0 && parity != answer) return -1;
        answer = parity;
    }
    return answer;
}
