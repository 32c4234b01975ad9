#pragma once
// The uninstaller's command line: without options it opens its window; --dry-run runs the removal
// once without the window and changes nothing; --log FILE records the changes of every run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvun {

enum class ProgramMode { Window, DryRun, Help, Version };

struct CommandLine {
    ProgramMode mode = ProgramMode::Window;
    std::optional<std::string> log_file;  // --log FILE (with the window only)
    std::string error;                   // why the arguments cannot be followed; empty when they can
};

// The arguments after the program name. --help (-h) and --version win over everything else.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

// The --help text, with the machine's lines of its environment (platform::machine_help()), and the
// --version line.
std::string UsageText(std::string_view machine_lines);
std::string VersionText();

}  // namespace talvun
