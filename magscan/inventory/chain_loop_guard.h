#pragma once
// Finds a loop in the chain walk in constant memory. The walk is a function of the location (the
// next location or the SkipLink of each block, decided by the same criteria every time), so a
// location seen again means the walk goes round for ever. The guard remembers one checkpoint
// and moves it to the current location after 1, 2, 4, 8... steps; once the gap has grown past the
// loop's length, the walk meets the checkpoint within one round of the loop.
#include <cstdint>

class ChainLoopGuard {
public:
    // An inactive guard (for walks driven by a location list) never reports a loop.
    explicit ChainLoopGuard(bool active) : active_(active) {}

    // True when the walk has come round to a location it reached before.
    bool seen_before(std::int32_t location) {
        if (!active_) return false;
        if (location == checkpoint_) return true;
        if (++steps_ == gap_) {
            checkpoint_ = location;
            gap_ *= 2;
            steps_ = 0;
        }
        return false;
    }

private:
    bool active_;
    std::int32_t checkpoint_ = -1;
    std::uint64_t steps_ = 0;
    std::uint64_t gap_ = 1;
};
