#pragma once
// The uninstaller's command line: without options it opens its window; --dry-run runs the removal
// once without the window and changes nothing; --log FILE records the changes of every run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvun {

enum class ProgramMode { Window, DryRun, Unattended, Help, Version };

struct CommandLine {
    ProgramMode mode = ProgramMode::Window;
    std::optional<std::string> log_file;  // --log FILE (with the window or --unattended)
    std::string error;                   // why the arguments cannot be followed; empty when they can
    bool verbose = false;                // --verbose: every step of a dry run, answers on standard error
    bool remove_network_copies = false;  // --remove-network-copies: --unattended answers Yes on the network
};

// The exit status of a run without the window: everything removed (or, dry, something to remove);
// a step failed; no settings file found, so nothing is installed.
inline constexpr int kExitRemoved = 0;
inline constexpr int kExitStepFailed = 1;
inline constexpr int kExitNotInstalled = 3;

// The arguments after the program name. --help (-h) and --version win over everything else.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

// The --help text, with the machine's lines of its environment (platform::machine_help()), and the
// --version line.
std::string UsageText(std::string_view machine_lines);
std::string VersionText();

}  // namespace talvun
