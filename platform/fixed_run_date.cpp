/*
 * Reads a fixed run date from TALVEN_RUN_DATE: a whole decimal number from 1 to 99999999, else no
 * value.
 */
#include <cstdlib>

#include "platform/clock.h"

namespace platform {

std::optional<std::int32_t> fixed_run_date() {
    const char* fixed = std::getenv("TALVEN_RUN_DATE");
    if (!fixed || !*fixed) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(fixed, &end, 10);
    // Trailing text such as "12x" leaves end on 'x' and gives no value, as do zero and negatives.
    if (end && *end == '\0' && value > 0 && value <= 99999999) return static_cast<std::int32_t>(value);
    return std::nullopt;
}

}  // namespace platform
