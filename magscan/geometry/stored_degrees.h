#pragma once
// Track points as the inventory stores them: latitude and longitude in whole ten-thousandths of a
// degree.
#include <cstdint>

// The single-precision value the point test takes for a stored coordinate.
inline float StoredDegrees(std::int32_t stored) { return static_cast<float>(stored) / 10000.0f; }

// Stored values first..last (none when last < first).
struct StoredRange {
    std::int32_t first = 1, last = 0;
    bool empty() const { return last < first; }
    bool contains(std::int32_t value) const { return (value >= first) & (value <= last); }
    bool contains(std::int32_t low, std::int32_t high) const { return low >= first && high <= last; }
    bool misses(std::int32_t low, std::int32_t high) const { return high < first || low > last; }
};

// The smallest stored value in [low, high] at which `reached` holds, or high + 1; `reached` never
// goes from true back to false over the range. StoredDegrees keeps the order of its argument, so a
// comparison of a stored value's degrees with a fixed number is such a predicate.
template <typename Predicate>
std::int64_t FirstStored(std::int64_t low, std::int64_t high, Predicate reached) {
    std::int64_t lo = low, hi = high + 1;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (reached(static_cast<std::int32_t>(mid))) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}
