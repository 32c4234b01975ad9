#pragma once
// The frame of a tool's main(): --help, and the exit status and message of each kind of failure.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace builder {

// A command line the tool cannot follow: the message and the usage are shown, exit status 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs `run` with the arguments. "--help" or "-h" alone prints `usage` and gives 0; a UsageError
// gives 1 with the message and the usage; any other error (an input that cannot be read, an
// output that cannot be written) gives `input_error_status` (2 unless a tool's callers rely on
// another) with its message, which names the file. Messages go to standard error, each begun by
// the tool's name.
int RunTool(std::string_view name, std::string_view usage, int argc, char** argv,
            const std::function<void(const std::vector<std::string>&)>& run, int input_error_status = 2);

}  // namespace builder
