#include "magscan/inventory/chain_loop_guard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Walks a chain given as successor per location until the guard fires or the chain ends at 0;
// returns the number of steps taken, or -1 when the chain ended.
long StepsUntilLoopFound(const std::vector<int>& successor, int start) {
    ChainLoopGuard guard(true);
    long steps = 0;
    for (int location = start; location != 0; location = successor[location]) {
        if (guard.seen_before(location)) return steps;
        if (++steps > 100000) return -2;
    }
    return -1;
}

}  // namespace

TEST(ChainLoopGuard, FindsLoopsOfEveryShapeWithinAFewRounds) {
    struct Case { int tail; int loop; };
    const Case cases[] = {{0, 1}, {0, 2}, {3, 1}, {1, 7}, {50, 3}, {5, 200}, {300, 301}};
    for (const auto& c : cases) {
        // Locations 1..tail lead into the loop tail+1..tail+loop, which goes back to tail+1.
        const int size = c.tail + c.loop;
        std::vector<int> successor(size + 1);
        for (int i = 1; i < size; ++i) successor[i] = i + 1;
        successor[size] = c.tail + 1;
        const long steps = StepsUntilLoopFound(successor, 1);
        EXPECT_GT(steps, 0) << c.tail << "/" << c.loop;
        EXPECT_LE(steps, 2 * (c.tail + 2 * c.loop) + 2) << c.tail << "/" << c.loop;
    }
}

TEST(ChainLoopGuard, AChainWithoutLoopAndAListWalkAreNeverJudged) {
    std::vector<int> successor(1001);
    for (int i = 1; i < 1000; ++i) successor[i] = i + 1;
    successor[1000] = 0;
    EXPECT_EQ(StepsUntilLoopFound(successor, 1), -1);

    ChainLoopGuard inactive(false);
    EXPECT_FALSE(inactive.seen_before(2));
    EXPECT_FALSE(inactive.seen_before(2));
}
