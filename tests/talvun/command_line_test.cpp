/*
 * Table-driven test of ParseCommandLine, showing which mode wins when options are combined and
 * which combinations yield an error message.
 */
#include "talvun/command_line.h"

#include <gtest/gtest.h>

namespace {

using talvun::ProgramMode;

TEST(TalvunCommandLine, OptionsAndTheirErrors) {
    struct Case {
        std::vector<std::string_view> arguments;
        ProgramMode mode;
        std::optional<std::string> log;
        std::string error;
    };
    // Help and version win over everything after them, so "--bogus" and a "--log" without its file
    // raise no error once one of them is present; "-q" and "--quiet" are accepted and change
    // nothing.
    const Case cases[] = {
        {{}, ProgramMode::Window, std::nullopt, ""},
        {{"--dry-run"}, ProgramMode::DryRun, std::nullopt, ""},
        {{"--log", "run.log"}, ProgramMode::Window, "run.log", ""},
        {{"--log=run.log"}, ProgramMode::Window, "run.log", ""},
        {{"--dry-run", "--bogus", "--help"}, ProgramMode::Help, std::nullopt, ""},
        {{"--version", "--log"}, ProgramMode::Version, std::nullopt, ""},
        {{"--log"}, ProgramMode::Window, "", "option '--log' needs a file"},
        {{"--log="}, ProgramMode::Window, "", "option '--log' needs a file"},
        {{"--dry-run", "--log", "x"},
         ProgramMode::DryRun,
         "x",
         "--log records the changes of a real run and cannot go with --dry-run"},
        {{"-x"}, ProgramMode::Window, std::nullopt, "unknown option -x"},
        {{"-q", "--dry-run", "-h"}, ProgramMode::Help, std::nullopt, ""},
        {{"--quiet", "--dry-run"}, ProgramMode::DryRun, std::nullopt, ""},
        {{"now"}, ProgramMode::Window, std::nullopt, "unexpected argument 'now'"},
    };
    for (const Case& c : cases) {
        const talvun::CommandLine command = talvun::ParseCommandLine(c.arguments);
        // Only the first argument labels a failure, and "(none)" stands for the empty command
        // line.
        const std::string shown = c.arguments.empty() ? "(none)" : std::string(c.arguments.front());
        EXPECT_EQ(command.error, c.error) << shown;
        // When an error is expected, the mode and log file are left unchecked.
        if (!c.error.empty()) continue;
        EXPECT_EQ(command.mode, c.mode) << shown;
        EXPECT_EQ(command.log_file, c.log) << shown;
    }
}

}  // namespace
