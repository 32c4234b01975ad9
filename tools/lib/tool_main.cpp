/*
 * Gives each tool the same main(): RunTool takes the suite's standard options off the arguments,
 * answers help and version requests at once, and otherwise sets the quiet flag and progress meter
 * before calling the tool's body, then turns each kind of exception into a message and an exit
 * status. Output() holds the one ToolOutput that Notes() and Progress() read, so both follow
 * whatever RunTool set for the rest of the run.
 */
#include "tools/lib/tool_main.h"

#include <iostream>

#include "magscan/format/search_error.h"
#include "platform/command_convention.h"

namespace builder {

namespace {

// A stream that drops what it is given: the notes under --quiet.
class NullBuffer : public std::streambuf {
protected:
    // Returning the character instead of EOF reports success, so writes to the silent stream never
    // put it into a failed state.
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

struct ToolOutput {
    bool quiet = false;
    NullBuffer null_buffer;
    std::ostream silent{&null_buffer};
    platform::ProgressMeter progress{std::cerr, false};
};

// A function-local static, built on first use and shared by every caller in the process.
ToolOutput& Output() {
    static ToolOutput output;
    return output;
}

}  // namespace

UsageError UnknownOption(std::string_view option) { return UsageError("unknown option " + std::string(option)); }

std::ostream& Notes() { return Output().quiet ? Output().silent : std::cerr; }

platform::ProgressMeter& Progress() { return Output().progress; }

int RunTool(std::string_view name, std::string_view usage, const std::vector<std::string>& args,
            const std::function<void(const std::vector<std::string>&)>& run) {
    const platform::StandardOptions standard = platform::TakeStandardOptions(args);
    if (standard.request == platform::StandardRequest::Help) {
        std::cout << usage;
        return 0;
    }
    if (standard.request == platform::StandardRequest::Version) {
        std::cout << platform::VersionLine(name);
        return 0;
    }
    Output().quiet = standard.quiet;
    Output().progress = platform::ProgressMeter::ForTerminal(standard.quiet);
    try {
        run(standard.rest);
        return 0;
    } catch (const UsageError& error) {
        std::cerr << platform::UsageErrorText(name, error.what());
        return platform::kExitUsage;
    } catch (const SearchError& error) {
        Progress().interrupt();
        std::cerr << name << ": " << error.message << '\n';
    } catch (const std::exception& error) {
        Progress().interrupt();
        std::cerr << name << ": " << error.what() << '\n';
    }
    return platform::kExitFailure;
}

int RunTool(std::string_view name, std::string_view usage, int argc, char** argv,
            const std::function<void(const std::vector<std::string>&)>& run) {
    // argv[0], the program's path, is left out; the arguments start at argv[1].
    return RunTool(name, usage, std::vector<std::string>(argv + 1, argv + argc), run);
}

}  // namespace builder
