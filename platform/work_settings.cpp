/*
 * Reads two environment settings: the worker thread count from TALVEN_THREADS, or else the core
 * count, and whether TALVEN_MAP asks for mapped reads.
 */
#include "platform/work_settings.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace platform {

int WorkerThreads() {
    if (const char* set = std::getenv("TALVEN_THREADS"); set && *set) {
        char* end = nullptr;
        const long value = std::strtol(set, &end, 10);
        // Trailing characters ("4x"), 0 and 300 all fall through to the core count.
        if (end && *end == '\0' && value >= 1 && value <= kMostWorkerThreads) return static_cast<int>(value);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMostWorkerThreads));
}

bool MappedReads() {
    const char* set = std::getenv("TALVEN_MAP");
    return set && std::string_view(set) == "1";
}

}  // namespace platform
