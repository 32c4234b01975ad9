/*
 * Opens the run's files in a fixed order and ends the run at the first failure, so the files after
 * it are never opened. The inventory's record length comes from the data base family.
 */
#include "magscan/app/search_setup.h"

#include <cerrno>
#include <iostream>

#include "magscan/app/run.h"
#include "magscan/format/captions.h"
#include "magscan/format/fixed_format.h"
#include "magscan/format/search_paths.h"
#include "magscan/inventory/inventory_layout.h"
#include "platform/diagnostics.h"

int RecordLength(const RunContext& ctx) {
    switch (ctx.family()) {
        case Family::Aro:
        case Family::Trk: return inventory_layout::kRecordLength;
        case Family::Hyd: return inventory_layout::kHydRecordLength;
        case Family::Other: break;
    }
    // Family::Other, or any value outside the switch, gives 0, which SetUpSearch takes as an
    // inventory that cannot be opened.
    return 0;
}

void SetUpSearch(Run& run) {
    const SearchPaths paths(run.ctx);
    const std::string criteria_name = paths.criteria();
    if (!run.criteria_file.open(criteria_name)) {
        run.window.write_line(free_form("NO-FIND:" + criteria_name));
        run.box.fail("Sorry, Cannot find criteria file:" + criteria_name, kWierdErrorCaption);
    }

    const std::string inventory_name = paths.inventory();
    if (run.ctx.DebugMode) run.window.write_line(free_form("open INV file:'" + inventory_name + "|"));
    const int record_length = RecordLength(run.ctx);
    // A family without a record layout cannot be opened as an inventory.
    if (record_length == 0)
        std::cerr << "magscan: the data base code '" << fixed::trimmed(run.ctx.DataBase)
                  << "' begins with none of aro, trk and hyd, the families of inventories searched" << std::endl;
    // A zero length skips the open, so a family without a layout gets the same box as a missing
    // inventory, after the standard-error line that names the cause.
    if (record_length == 0 || !run.inventory.open(inventory_name, record_length))
        run.box.fail("Sorry, I did not find the Inventory:\r\n" + inventory_name, kSetupErrorCaption);

    if (!run.codes_file.open(paths.codes())) run.box.fail("Sorry, I did not find the Codes", kSetupErrorCaption);

    for (auto [list, name] : {std::pair{&run.complete_list, paths.complete_list()},
                              std::pair{&run.concise_list, paths.concise_list()}})
        if (errno = 0; !list->create(name)) {
            SearchError error("ERROR, Unable to create the search list " + name, std::string(kSetupErrorCaption));
            error.detail = "cannot create " + name + ": " + platform::errno_reason(errno);
            // The detail goes to standard error before the box is shown, and fail then throws.
            run.box.fail(error);
        }
}
