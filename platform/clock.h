#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
// Today's local date as YYYYMMDD. TALVEN_RUN_DATE=YYYYMMDD fixes it (for reproducible runs and tests).
std::int32_t local_date();
// The date TALVEN_RUN_DATE fixes; none when it is unset or not a date number (portable).
std::optional<std::int32_t> fixed_run_date();
// The local date and time as a short date, a space and a long time ("16/12/2026 07:31:13").
std::string local_date_time_text();
// The local date and time in ISO 8601 ("2026-12-16T07:31:13"), for logs that scripts read.
std::string local_iso_date_time();
}  // namespace platform
