/*
 * Turns the argument list into a CommandLine. Help and version are looked for anywhere in the list
 * first; otherwise each argument is read in order, stopping at the first error. The mode flags are
 * applied after that pass, and then combinations that cannot go together are rejected. UsageText
 * and VersionText build the texts printed in the help and version modes.
 */
#include "talvun/command_line.h"

#include <algorithm>

#include "talven/version.h"

namespace talvun {

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine command;
    const auto given = [&](std::string_view option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    // --help anywhere wins, even after an unknown option, because it is found before the pass that
    // reports errors; --version takes effect only when --help is absent.
    if (given("--help") || given("-h")) command.mode = ProgramMode::Help;
    if (given("--version") && command.mode != ProgramMode::Help) command.mode = ProgramMode::Version;
    // In help or version mode the other arguments are never checked, so `talvun --version --bogus`
    // gives the version with no error.
    if (command.mode != ProgramMode::Window) return command;
    bool dry = false, unattended = false;
    // The loop stops at the first error, so only that first problem is reported.
    for (std::size_t i = 0; i < arguments.size() && command.error.empty(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "-q" || argument == "--quiet") {
            // talvun shows no progress and no notes: nothing to silence.
        } else if (argument == "--dry-run") {
            dry = true;
        } else if (argument == "--unattended") {
            unattended = true;
        } else if (argument == "--verbose") {
            command.verbose = true;
        } else if (argument == "--remove-network-copies") {
            command.remove_network_copies = true;
        } else if (argument == "--log" || argument.starts_with("--log=")) {
            std::string_view file;
            if (argument != "--log")
                file = argument.substr(6);
            else if (i + 1 < arguments.size())
                file = arguments[++i];
            if (file.empty()) command.error = "option '--log' needs a file";
            // log_file is set even when it is empty; the error set above is what marks the command
            // as unusable.
            command.log_file = std::string(file);
        } else if (argument.starts_with("-")) {
            command.error = "unknown option " + std::string(argument);
        } else {
            command.error = "unexpected argument '" + std::string(argument) + "'";
        }
    }
    // --dry-run wins over --unattended for the mode. The mode is set before the error return, so
    // it is set even when an argument error was found; the pairing of the two is rejected below.
    if (dry) command.mode = ProgramMode::DryRun;
    else if (unattended) command.mode = ProgramMode::Unattended;
    if (!command.error.empty()) return command;
    // The checks run in this order, so with --dry-run, --unattended and --log together only the
    // --log message is given.
    if (dry && command.log_file) command.error = "--log records the changes of a real run and cannot go with --dry-run";
    else if (dry && unattended) command.error = "--dry-run and --unattended cannot go together";
    else if (command.remove_network_copies && !unattended)
        command.error = "--remove-network-copies goes with --unattended";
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
           "                    change that leaves something changed, the lines and the caption it\n"
           "                    would show, then a summary: the changes of each kind and the net\n"
           "                    change (what would be new, changed or gone)\n"
           "      --verbose   with --dry-run, list every change, also those that a later step of the\n"
           "                    same run undoes; show the answer taken to each question on standard error\n"
           "      --unattended  run the removal once without the window, for scripts and deployment\n"
           "                    tools: every confirmation is answered Yes and the network question No;\n"
           "                    print the list lines and the caption\n"
           "      --remove-network-copies  with --unattended, answer Yes to the network question\n"
           "      --log FILE  append each change of every run, with its result, and the answer to\n"
           "                    every question, to FILE\n"
           "  -q, --quiet     accepted, as by every TALVEN program; talvun shows no progress\n"
           "  -h, --help      display this help and exit\n"
           "      --version   output version information and exit\n"
           "\n"
           "Environment:\n" +
           std::string(machine_lines) +
           "  TALVEN_ANSWERS  comma-separated answers for a run without a terminal: UNINSTALL or EXIT at\n"
           "                    the window, YES or NO at a question (a dry run takes only the answers to\n"
           "                    its questions)\n"
           "\n"
           "Exit status: --unattended exits 0 when the removal ended with nothing refused or failed, 1 when\n"
           "a step failed or a folder was refused (the steps are named on standard error), and 3 when no\n"
           "settings file was found, so nothing is installed; --dry-run exits 0, or 3 when nothing is\n"
           "installed. The window exits 0.\n";
}

// A single line ending with a newline, like the help text.
std::string VersionText() { return std::string("talvun (TALVEN) ") + talven::kVersion + "\n"; }

}  // namespace talvun
