#include "talvun/command_line.h"

#include <algorithm>

#include "talven/version.h"

namespace talvun {

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine command;
    const auto given = [&](std::string_view option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    if (given("--help") || given("-h")) return CommandLine{ProgramMode::Help, std::nullopt, {}};
    if (given("--version")) return CommandLine{ProgramMode::Version, std::nullopt, {}};
    for (std::size_t i = 0; i < arguments.size() && command.error.empty(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "-q" || argument == "--quiet") {
            // talvun shows no progress and no notes: nothing to silence.
        } else if (argument == "--dry-run") {
            command.mode = ProgramMode::DryRun;
        } else if (argument == "--log" || argument.starts_with("--log=")) {
            std::string_view file;
            if (argument != "--log")
                file = argument.substr(6);
            else if (i + 1 < arguments.size())
                file = arguments[++i];
            if (file.empty()) command.error = "option '--log' needs a file";
            command.log_file = std::string(file);
        } else if (argument.starts_with("-")) {
            command.error = "unknown option " + std::string(argument);
        } else {
            command.error = "unexpected argument '" + std::string(argument) + "'";
        }
    }
    if (command.error.empty() && command.mode == ProgramMode::DryRun && command.log_file)
        command.error = "--log records the changes of a real run and cannot go with --dry-run";
    return command;
}

std::string UsageText(std::string_view machine_lines) {
    return "Usage: talvun [OPTION]...\n"
           "Remove the TALVEN suite from this computer: the program files, inventories and coastlines it\n"
           "installed, its Start-menu program group, its file types, its uninstall entry and its settings\n"
           "file talven_.ini. Without options, the window opens and its Uninstall button runs the removal.\n"
           "Files are deleted only in folders where the suite can have installed them (see the README).\n"
           "\n"
           "      --dry-run   run the removal once, without the window, changing nothing; print each\n"
           "                    change it would make, then the lines and the caption it would show\n"
           "      --log FILE  append each change of every run, with its result, to FILE\n"
           "  -q, --quiet     accepted, as by every TALVEN program; talvun shows no progress\n"
           "  -h, --help      display this help and exit\n"
           "      --version   output version information and exit\n"
           "\n"
           "Environment:\n" +
           std::string(machine_lines) +
           "  TALVEN_ANSWERS  comma-separated answers for a run without a terminal: UNINSTALL or EXIT at\n"
           "                    the window, YES or NO at a question (a dry run takes only the answers to\n"
           "                    its questions)\n";
}

std::string VersionText() { return std::string("talvun (TALVEN) ") + talven::kVersion + "\n"; }

}  // namespace talvun
