#pragma once
// The command-line convention every program and tool of the suite follows:
//   -h, --help      the usage on standard output, exit status 0;
//   --version       "PROGRAM (TALVEN) VERSION" on standard output, exit status 0;
//   -q, --quiet     no progress and no notes;
//   an unknown option or a missing argument: "PROGRAM: what is wrong" and "Try 'PROGRAM --help'."
//   on standard error, exit status 2; any other failure exit status 1.
// These options are taken from anywhere on the command line; the rest is the program's.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int kExitUsage = 2;
inline constexpr int kExitFailure = 1;

enum class StandardRequest { Run, Help, Version };

struct StandardOptions {
    StandardRequest request = StandardRequest::Run;
    bool quiet = false;
    std::vector<std::string> rest;  // the arguments without -q and --quiet, in their order
};

// Takes the convention's options from `args` (program name excluded). --help wins over --version.
StandardOptions TakeStandardOptions(const std::vector<std::string>& args);

// "PROGRAM (TALVEN) VERSION" and a line end.
std::string VersionLine(std::string_view program);

// The two lines of a usage error, each ended by a line end.
std::string UsageErrorText(std::string_view program, std::string_view what);

// Whether `arg` is spelt as an option: "-" followed by anything ("-" alone names standard input).
bool LooksLikeOption(std::string_view arg);

}  // namespace platform
