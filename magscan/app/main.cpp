#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "magscan/app/run_sequence.h"
#include "platform/command_convention.h"
#include "platform/terminal.h"
#include "platform/text_window.h"

namespace {

// The usage: these lines, the platform's lines of the window and environment, then kUsageEnd.
constexpr const char* kUsage =
    "Usage: magscan DATABASE SEARCHKEY INVENTORY_FOLDER WORK_FOLDER\n"
    "Search an aeromagnetic survey inventory for the surveys that meet the criteria of one search.\n"
    "\n"
    "  DATABASE          data base code, up to 6 characters (e.g. aro001)\n"
    "  SEARCHKEY         name of the search, up to 8 characters (e.g. SRCH01)\n"
    "  INVENTORY_FOLDER  folder of the inventory, codes, area definition and area files\n"
    "  WORK_FOLDER       folder of the criteria and results files\n"
    "A ? in an argument stands for a blank. In file names the data base code is blank-padded\n"
    "to 6 characters.\n"
    "\n"
    "Reads:\n"
    "  WORK_FOLDER/SEARCHKEY.cri               the criteria file\n"
    "  INVENTORY_FOLDER/DATABASE.inv and .cod  the inventory and its codes file\n"
    "Writes:\n"
    "  WORK_FOLDER/SEARCHKEY.mgn               the results file\n"
    "  WORK_FOLDER/SEARCHKEY/SEARCHKEY.lsl     the complete search list\n"
    "  WORK_FOLDER/SEARCHKEY/SEARCHKEY.lss     the concise search list\n"
    "  WORK_FOLDER/SEARCHKEY/SEARCH.FIN        the finish file: END or ERROR and the final message\n";
constexpr const char* kUsageEnd =
    "\n"
    "Exit status: 0, also when the search fails: the finish file tells how it ended;\n"
    "2 when the finish file cannot be written (standard error says why).\n"
    "\n"
    "An argument beginning with - that is not one of these options is refused with status 2 and\n"
    "no finish file:\n"
    "  -q, --quiet    no progress on standard error (shown only on a terminal, in AREAS runs)\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "See magscan(1), magscan-criteria(5) and magscan-results(5).\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The caller's four arguments start the window; a person at a console asking for help, the
    // version or with a mistyped option reads the answer there.
    if (args.empty() || std::any_of(args.begin(), args.end(), platform::LooksLikeOption))
        platform::attach_parent_console();
    const platform::StandardOptions options = platform::TakeStandardOptions(args);
    // A caller always passes four plain arguments; none, or a request for help, means a person at
    // the prompt, who gets the usage instead of an error run that leaves a finish file behind.
    if (options.request == platform::StandardRequest::Help || options.rest.empty()) {
        std::cout << kUsage << platform::window_help() << kUsageEnd;
        return 0;
    }
    if (options.request == platform::StandardRequest::Version) {
        std::cout << platform::VersionLine("magscan");
        return 0;
    }
    // No data base code, search key or folder begins with '-': such an argument is a mistyped
    // option, and a run would leave a finish file in a folder nobody meant.
    for (const std::string& arg : options.rest) {
        if (platform::LooksLikeOption(arg)) {
            std::cerr << platform::UsageErrorText("magscan", "unknown option " + arg);
            return platform::kExitUsage;
        }
    }
    // The caller learns the outcome from the finish file; only without one does the status tell.
    return RunSearch(options.rest, platform::console_window(), platform::console_dialogs(), options.quiet);
}
