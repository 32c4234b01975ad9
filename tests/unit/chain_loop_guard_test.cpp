/*
 * Checks that ChainLoopGuard::seen_before is true only on a repeat visit to a location from 1 to
 * the size given, and is never true when the guard is built inactive or the location lies outside
 * that range.
 */
#include "magscan/frame/chain_loop_guard.h"

#include <gtest/gtest.h>

TEST(ChainLoopGuard, ReportsTheFirstBlockReachedTwice) {
    ChainLoopGuard guard(300, true);
    EXPECT_FALSE(guard.seen_before(2));
    EXPECT_FALSE(guard.seen_before(200));
    EXPECT_FALSE(guard.seen_before(95));
    EXPECT_TRUE(guard.seen_before(200));
    EXPECT_FALSE(guard.seen_before(300));
    EXPECT_TRUE(guard.seen_before(2));
}

TEST(ChainLoopGuard, ListWalksAndLocationsOutsideTheFileAreNotJudged) {
    ChainLoopGuard inactive(300, false);
    EXPECT_FALSE(inactive.seen_before(2));
    EXPECT_FALSE(inactive.seen_before(2));
    ChainLoopGuard guard(300, true);
    // 0 and 301 lie just outside 1 to 300, and 2147483647 is the largest int32.
    for (const std::int32_t outside : {0, -5, 301, 2147483647}) {
        EXPECT_FALSE(guard.seen_before(outside));
        EXPECT_FALSE(guard.seen_before(outside));
    }
}
