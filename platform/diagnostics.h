#pragma once
// A line for the person running a program that is no part of its window or its dialogs, such as
// where a program looked for a file it did not find: standard error, which a Windows window
// program started from the desktop does not have.
#include <string_view>

namespace platform {

void write_diagnostic(std::string_view line);

}  // namespace platform
