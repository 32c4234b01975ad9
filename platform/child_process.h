#pragma once
// Another program started as a child process: by its path and an argument vector, never through a
// shell, with its standard input empty and its standard output and standard error read by the
// caller as they come.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ChildOptions {
    std::string working_folder;                       // the caller's when empty
    std::map<std::string, std::string> environment;   // set in the child on top of the caller's
    std::vector<std::string> unset_environment;       // removed in the child
};

class ChildProcess {
public:
    virtual ~ChildProcess() = default;

    enum class Output { Text, Nothing, Ended };
    // Waits at most `wait` for output (standard output and standard error, in the order written).
    // Text: `chunk` holds what came; Nothing: none came in time; Ended: both are closed.
    virtual Output read_output(std::string& chunk, std::chrono::milliseconds wait) = 0;
    // The exit status once the child has ended, waiting at most `wait`; -1 for a child ended by a
    // signal.
    virtual std::optional<int> wait_for_exit(std::chrono::milliseconds wait) = 0;
    // Ends the child at once.
    virtual void kill() = 0;
};

// Starts `program` (a path) with `arguments` (without the program's name). Throws
// std::runtime_error naming the program when it cannot be started.
std::unique_ptr<ChildProcess> StartChild(const std::string& program, const std::vector<std::string>& arguments,
                                         const ChildOptions& options = {});

}  // namespace platform
