#pragma once
// `talven serve`: the local web application.
#include <string>
#include <vector>

namespace talven {

extern const char* const kServeUsage;

// Serves until interrupted; returns the exit status (2 for a usage error, 1 when it cannot serve).
int ServeCommand(const std::vector<std::string>& arguments);

}  // namespace talven
