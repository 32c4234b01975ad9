#pragma once
// A line for the person running a program that is no part of its window or its dialogs, such as
// where a program looked for a file it did not find: standard error, which a Windows window
// program started from the desktop does not have.
#include <string>
#include <string_view>

namespace platform {

void write_diagnostic(std::string_view line);

// The system's reason for a failed call of the C or C++ library that set `error_number` (errno);
// "unknown reason" for 0, where the library left errno unset.
std::string errno_reason(int error_number);

}  // namespace platform
