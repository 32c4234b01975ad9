// talven: the suite's main program. It takes a user's search criteria from the command line
// (`talven search`) or from its web page (`talven serve`), writes the criteria file and runs
// magscan for each search, and reads back what the search wrote.
#include <iostream>
#include <string>
#include <vector>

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
    "\n"
    "See talven(1).\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        std::cerr << kUsage;
        return talven::kExitUsage;
    }
    const std::string& command = arguments[0];
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command == "-h" || command == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "talven (TALVEN) " << talven::kVersion << "\n";
        return 0;
    }
    if (command == "search") return talven::SearchCommand(rest);
    if (command == "serve") return talven::ServeCommand(rest);
    return talven::ReportUsage(talven::UsageError(
        (command.rfind('-', 0) == 0 ? "unknown option '" : "unknown command '") + command + "'"));
}
