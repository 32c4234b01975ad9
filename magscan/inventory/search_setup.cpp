/*
 * Opens what a search needs, in this order: the criteria file from the work folder, the inventory
 * with its family's record length, and the codes file; it then creates the complete and concise
 * search lists. Each failure is passed to run.box.fail with its own message and caption.
 */
#include "magscan/inventory/search_setup.h"

#include "magscan/format/fixed_format.h"
#include "magscan/frame/run.h"

// Aro and Trk share a record length of 24 and Hyd has 12. Other falls through to 0, which
// SetUpSearch refuses before any open.
int RecordLength(const RunContext& ctx) {
    switch (ctx.family()) {
        case Family::Aro:
        case Family::Trk: return 24;
        case Family::Hyd: return 12;
        case Family::Other: break;
    }
    return 0;
}

void SetUpSearch(Run& run) {
    const RunContext& ctx = run.ctx;
    const std::string criteria_name = ctx.PathWork + ctx.key() + ".cri";
    if (!run.criteria_file.open(criteria_name)) {
        // This is the only failure that also writes a line to the window before failing.
        run.window.write_line(free_form("NO-FIND:" + criteria_name));
        run.box.fail("Sorry, Cannot find criteria file:" + criteria_name, "WIERD ERROR!");
    }

    const std::string inventory_name = ctx.PathInv + ctx.DataBase + ".inv";
    if (ctx.DebugMode) run.window.write_line(free_form("open INV file:'" + inventory_name + "|"));
    const int record_length = RecordLength(ctx);
    // A family without a record layout cannot be opened as an inventory.
    if (record_length == 0 || !run.inventory.open(inventory_name, record_length))
        run.box.fail("Sorry, I did not find the Inventory:\r\n" + inventory_name, "SETUP ERROR!");

    if (!run.codes_file.open(ctx.PathInv + ctx.DataBase + ".cod"))
        run.box.fail("Sorry, I did not find the Codes", "SETUP ERROR!");

    // The two lists share the search folder and key and differ only in extension.
    for (auto [list, extension] : {std::pair{&run.complete_list, ".lsl"}, std::pair{&run.concise_list, ".lss"}}) {
        const std::string name = ctx.SearchFolder + ctx.key() + extension;
        if (!list->create(name)) run.box.fail("ERROR, Unable to create the search list " + name, "SETUP ERROR!");
    }
}
