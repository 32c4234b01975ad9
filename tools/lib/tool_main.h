#pragma once
// The frame of a tool's main(): the suite's command-line convention (platform/command_convention.h)
// and the exit status and message of each kind of failure.
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/progress_meter.h"

namespace builder {

// A command line the tool cannot follow (an unknown option, a missing argument or value): the
// message and a pointer to --help are shown, exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The message of an unknown option, the same in every tool.
UsageError UnknownOption(std::string_view option);

// Runs `run` with the arguments, less the convention's own: "-h" or "--help" prints `usage` on
// standard output, "--version" the version line, both with status 0; "-q" or "--quiet" makes
// Notes() and Progress() silent. A UsageError gives status 2; any other error (an input that
// cannot be read, an output that cannot be written) status 1 with its message, which names the
// file. Messages go to standard error, each begun by the tool's name.
int RunTool(std::string_view name, std::string_view usage, const std::vector<std::string>& args,
            const std::function<void(const std::vector<std::string>&)>& run);
int RunTool(std::string_view name, std::string_view usage, int argc, char** argv,
            const std::function<void(const std::vector<std::string>&)>& run);

// Where a running tool writes its notes (rows skipped, values cut, tolerances used): standard
// error, or nowhere under --quiet.
std::ostream& Notes();
// The progress meter of a long run: on standard error when it is a terminal, and not under --quiet.
platform::ProgressMeter& Progress();

}  // namespace builder
