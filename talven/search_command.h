#pragma once
// `talven search`: one search from the command line, its list printed or written in a format.
#include <string>
#include <vector>

namespace talven {

extern const char* const kSearchUsage;

// Runs the command; returns the exit status (0 the search ended, 1 it ended with ERROR or could
// not run, 2 a usage error).
int SearchCommand(const std::vector<std::string>& arguments);

}  // namespace talven
