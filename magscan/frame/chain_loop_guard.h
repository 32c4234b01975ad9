#pragma once
// A walk along the chain of next locations and SkipLinks reaches every block at most once; a
// block reached a second time means the chain goes round a loop. One bit per inventory record.
#include <cstddef>
#include <cstdint>
#include <vector>

class ChainLoopGuard {
public:
    // An inactive guard (for walks driven by a location list) never reports a loop.
    ChainLoopGuard(std::int64_t record_count, bool active)
        : seen_(active && record_count > 0 ? static_cast<std::size_t>(record_count) + 1 : 0) {}

    // True when `location` was reached before. Locations outside 1..record_count are never
    // remembered; the inventory reader has reported them already.
    bool seen_before(std::int32_t location) {
        if (location < 1 || static_cast<std::size_t>(location) >= seen_.size()) return false;
        const auto index = static_cast<std::size_t>(location);
        if (seen_[index]) return true;
        seen_[index] = true;
        return false;
    }

private:
    std::vector<bool> seen_;
};
