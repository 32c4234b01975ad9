#include "magscan/inventory/repeated_addition.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// A float's significand holds 24 bits: between 2^(e-1) and 2^e, floats lie 2^(e-24) apart. Such a
// float's biased exponent is e + 126, so the spacing is 2^(biased exponent - 150).
constexpr int kSpacingBias = 150;
constexpr std::uint32_t kFraction = (1u << 23) - 1, kLeadingBit = 1u << 23;
constexpr double kBinadeTop = 0x1p24;  // 2^e, in units of that spacing

// 2^power, exactly (power within double's normal range), without a call into the library.
double PowerOfTwo(int power) { return std::bit_cast<double>(static_cast<std::uint64_t>(1023 + power) << 52); }

// Serves the additions that cannot be counted off, one at a time, while `keep_going` says so.
template <typename KeepGoing>
float OneByOne(float sum, float step, std::int64_t& times, KeepGoing keep_going) {
    for (; times > 0 && keep_going(sum); --times) sum += step;
    return sum;
}

}  // namespace

float AddedRepeatedly(float sum, float step, std::int64_t times) {
    const auto always = [](float) { return true; };
    if (!(step > 0.0f) || !std::isfinite(step)) return OneByOne(sum, step, times, always);
    while (times > 0) {
        // One addition as it comes: it may carry the sum across a power of two, or up from below
        // zero or from zero.
        sum += step;
        --times;
        // Sums below the normal floats, or in the last binade, where a sum may round up to infinity.
        constexpr float kLastBinade = 0x1p127f;
        if (times == 0 || !(sum >= std::numeric_limits<float>::min()) || !(sum < kLastBinade))
            return OneByOne(sum, step, times, always);
        // In units of the floats' spacing where the sum lies, the sum is a whole number in
        // [2^23, 2^24) and the step a number with a fraction (both exact in double precision).
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(sum);
        const int biased_exponent = static_cast<int>(bits >> 23);
        const double to_units = PowerOfTwo(kSpacingBias - biased_exponent);
        const double from_units = PowerOfTwo(biased_exponent - kSpacingBias);
        const double whole = static_cast<double>((bits & kFraction) | kLeadingBit);
        const double units = static_cast<double>(step) * to_units;
        const double fraction = units - std::floor(units);
        if (fraction == 0.5) {
            // A tie rounds to the even neighbour, which depends on the sum's last bit.
            const double top = kBinadeTop * from_units;
            sum = OneByOne(sum, step, times, [top](float s) { return s < top; });
            continue;
        }
        // Each addition while the exact sum stays below the next power of two adds the step rounded
        // to a whole number of units.
        const double added = fraction < 0.5 ? std::floor(units) : std::floor(units) + 1;
        if (added == 0) return sum;  // the step is below half a unit: the sum no longer grows
        // Additions i = 0, 1, ... keep in the binade while whole + i * added + units < 2^24.
        const double room = kBinadeTop - whole - units;
        if (room <= 0) continue;
        double count = std::ceil(room / added);
        while (count > 0 && (count - 1) * added >= room) --count;
        while (count * added < room) ++count;
        const double done = std::min(count, static_cast<double>(times));
        sum = static_cast<float>((whole + done * added) * from_units);
        times -= static_cast<std::int64_t>(done);
    }
    return sum;
}
