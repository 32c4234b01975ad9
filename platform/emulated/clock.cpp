/*
 * Reads the local wall-clock time and gives it either as a packed YYYYMMDD number or as text in
 * two layouts. A fixed run date, when fixed_run_date returns one, replaces today only in the
 * packed number.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {
std::tm local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}
}  // namespace

std::int32_t local_date() {
    if (const auto fixed = fixed_run_date()) return *fixed;
    const std::tm parts = local_now();
    // tm_year counts years after 1900 and tm_mon counts months from 0, so both are shifted before
    // packing. The year fills the high digits, the month the middle two and the day the last two.
    return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

std::string local_date_time_text() {
    const std::tm parts = local_now();
    char text[64];
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &parts);
    return text;
}

std::string local_iso_date_time() {
    const std::tm parts = local_now();
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return text;
}

}  // namespace platform
