#include "platform/diagnostics.h"

#include <iostream>

namespace platform {

void write_diagnostic(std::string_view line) { std::cerr << line << std::endl; }

}  // namespace platform
