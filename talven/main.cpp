// talven: the suite's main program. It takes a user's search criteria from the command line
// (`talven search`) or from its web page (`talven serve`), writes the criteria file and runs
// magscan for each search, and reads back what the search wrote.
#include <iostream>
#include <string>
#include <vector>

#include "platform/command_convention.h"
#include "talven/command_line.h"
#include "talven/search_command.h"
#include "talven/serve_command.h"
#include "talven/version.h"

namespace {

constexpr const char* kUsage =
    "Usage: talven COMMAND [OPTION]...\n"
    "Search survey inventories with magscan, from the command line or from a web page.\n"
    "\n"
    "Commands:\n"
    "  search   run one search and print its list   (talven search --help)\n"
    "  serve    serve the search page and its API   (talven serve --help)\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "  -q, --quiet    with a command: no notes on standard error\n"
    "\n"
    "See talven(1).\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A command takes its own options, -h, --version and -q among them.
    if (!arguments.empty() && (arguments[0] == "search" || arguments[0] == "serve")) {
        const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
        return arguments[0] == "search" ? talven::SearchCommand(rest) : talven::ServeCommand(rest);
    }
    const platform::StandardOptions options = platform::TakeStandardOptions(arguments);
    if (options.request == platform::StandardRequest::Help) {
        std::cout << kUsage;
        return 0;
    }
    if (options.request == platform::StandardRequest::Version) {
        std::cout << platform::VersionLine("talven");
        return 0;
    }
    std::string what = "a command is needed: search or serve";
    if (!options.rest.empty()) {
        const std::string& first = options.rest[0];
        if (first == "search" || first == "serve") {
            // -q before the command is the command's.
            std::vector<std::string> rest(options.rest.begin() + 1, options.rest.end());
            if (options.quiet) rest.insert(rest.begin(), "-q");
            return first == "search" ? talven::SearchCommand(rest) : talven::ServeCommand(rest);
        }
        what = (platform::LooksLikeOption(first) ? "unknown option " : "unknown command ") + first;
    }
    std::cerr << platform::UsageErrorText("talven", what);
    return platform::kExitUsage;
}
