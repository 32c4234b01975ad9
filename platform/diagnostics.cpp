/*
 * Writes a diagnostic line to standard error and turns an errno value into the system's text for
 * it.
 */
#include "platform/diagnostics.h"

#include <iostream>
#include <system_error>

namespace platform {

void write_diagnostic(std::string_view line) { std::cerr << line << std::endl; }

std::string errno_reason(int error_number) {
    return error_number == 0 ? "unknown reason" : std::generic_category().message(error_number);
}

}  // namespace platform
