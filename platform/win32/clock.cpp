/*
 * Reads the local clock to give the run's date, a display stamp in the user's locale formats, and
 * a sortable ISO stamp.
 */
#include "platform/clock.h"

#include <windows.h>

#include <cstdio>

#include "platform/win32/win32_text.h"

namespace platform {

std::int32_t local_date() {
    if (const auto fixed = fixed_run_date()) return *fixed;
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Year, month and day are packed as the decimal digits YYYYMMDD, so a later date is a larger
    // integer.
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

// In the user's own short-date and long-time formats, as the platform shows dates.
std::string local_date_time_text() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t date[128] = L"";
    wchar_t time[128] = L"";
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, 128);
    return win32::narrow(date) + " " + win32::narrow(time);
}

std::string local_iso_date_time() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    // The fields are fixed-width and zero-padded, which keeps the stamp at 19 characters, well
    // inside the 32-byte buffer.
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return text;
}

}  // namespace platform
