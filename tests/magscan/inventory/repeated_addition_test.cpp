// Adding a step many times over gives, bit for bit, what adding it one time after another gives.
#include "magscan/inventory/repeated_addition.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

float OneAtATime(float sum, float step, std::int64_t times) {
    for (std::int64_t i = 0; i < times; ++i) sum += step;
    return sum;
}

void ExpectSame(float sum, float step, std::int64_t times) {
    const float expected = OneAtATime(sum, step, times);
    const float got = AddedRepeatedly(sum, step, times);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
        << "sum " << sum << " step " << step << " times " << times << ": " << got << " against " << expected;
}

}  // namespace

TEST(AddedRepeatedly, ChosenCases) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float sum, step;
        std::int64_t times;
    } cases[] = {
        {0.0f, 0.4f, 0}, {0.0f, 0.4f, 1}, {0.0f, 0.4f, 100000},  // 0.4's last bit makes a tie in [0.5, 1)
        {0.0f, 0.5f, 40000000},                                  // steps that stop counting at 2^24 * 0.5... and beyond
        {0.0f, 0.1f, 3000000},                                   // up to where the sum no longer grows
        {16777216.0f, 1.0f, 10},                                 // a tie at every addition
        {16777216.0f, 3.0f, 1000},                               // 3 rounds to 4 by ties to even, or to 2
        {1e30f, 1.0f, 5}, {-10.0f, 0.3f, 200}, {-1e-3f, 0.2f, 70},  // below zero: up through zero
        {0.0f, -0.4f, 500}, {5.0f, 0.0f, 9}, {0.0f, -0.0f, 3},   // steps not above zero
        {0.0f, 1e-44f, 1000}, {1e-38f, 1e-39f, 300},             // subnormal steps and sums
        {3e38f, 1e37f, 10}, {1e38f, 3e36f, 200}, {0.0f, kInf, 3}, {1.0f, kNaN, 2}, {kNaN, 1.0f, 2},
    };
    for (const auto& c : cases) ExpectSame(c.sum, c.step, c.times);
}

TEST(AddedRepeatedly, RandomSumsAndStretches) {
    // Steps as a track stores them (tenths of a mile, and a few of any size), sums of every
    // magnitude a search reaches.
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<int> tenths(1, 3000);
    std::uniform_real_distribution<float> exponent(-20.0f, 30.0f);
    std::uniform_int_distribution<std::int64_t> times(1, 20000);
    for (int i = 0; i < 3000; ++i) {
        const float step = i % 4 == 0 ? std::exp2(exponent(random)) : static_cast<float>(tenths(random)) / 10.0f;
        const float sum = i % 3 == 0 ? 0.0f : std::exp2(exponent(random));
        ExpectSame(sum, step, times(random));
    }
}
