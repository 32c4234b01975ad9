#include <iostream>
#include <string>
#include <vector>

#include "magscan/app/run_sequence.h"
#include "talven/version.h"

namespace {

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
    "  WORK_FOLDER/SEARCHKEY/SEARCH.FIN        the finish file: END or ERROR and the final message\n"
    "The window text goes to standard output. Message boxes are drawn on the terminal, or\n"
    "written to standard error as \"[caption] message\" when there is none.\n"
    "A search key beginning with DEBUG adds debug lines to the window.\n"
    "\n"
    "Environment:\n"
    "  TALVEN_ANSWERS   answers to message boxes that offer a choice: YES, NO, OK, CANCEL,\n"
    "                   separated by commas\n"
    "  TALVEN_MACHINE   an emulated Windows machine whose Windows folder holds talven_.ini\n"
    "  XDG_CONFIG_HOME  without TALVEN_MACHINE, talven_.ini is read from\n"
    "                   $XDG_CONFIG_HOME/talven/ (default ~/.config/talven/)\n"
    "  TALVEN_RUN_DATE  the date of the run as YYYYMMDD (default today)\n"
    "\n"
    "Exit status: 0, also when the search fails; the finish file tells how it ended.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "See magscan(1), magscan-criteria(5) and magscan-results(5).\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // A caller always passes four arguments; fewer, or a request for help, means a person at the
    // prompt, who gets the usage instead of an error run that leaves a finish file behind.
    if (args.size() < 4) {
        if (!args.empty() && args[0] == "--version") {
            std::cout << "magscan " << talven::kVersion << '\n';
            return 0;
        }
        if (args.empty() || args[0] == "--help" || args[0] == "-h") {
            std::cout << kUsage;
            return 0;
        }
    }
    RunSearch(args, platform::console_window(), platform::console_dialogs());
    // The caller learns the outcome from the finish file.
    return 0;
}
