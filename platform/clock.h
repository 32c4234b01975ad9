#pragma once
#include <cstdint>
#include <string>

namespace platform {
// Today's local date as YYYYMMDD. TALVEN_RUN_DATE=YYYYMMDD fixes it (for reproducible runs and tests).
std::int32_t local_date();
// The local date and time as a short date, a space and a long time ("16/12/2026 07:31:13").
std::string local_date_time_text();
}  // namespace platform
