#pragma once
// The state of one search run: its window and message box, its command line, every open file, the
// criteria and the summary. Only the application's steps see it; the layers below take what each
// step hands them.
#include <iostream>
#include <string>

#include "magscan/app/mess_box.h"
#include "magscan/criteria/criteria_set.h"
#include "magscan/format/run_context.h"
#include "magscan/format/search_outputs.h"
#include "magscan/format/text_files.h"
#include "magscan/inventory/inventory_file.h"
#include "magscan/inventory/inventory_records.h"
#include "magscan/inventory/search_summary.h"
#include "platform/progress_meter.h"
#include "platform/text_window.h"

struct Run {
    Run(platform::TextWindow& w, platform::Dialogs& d) : window(w), box(w, d) {}

    platform::TextWindow& window;
    MessageBox box;
    RunContext ctx;
    InventoryHeader header;
    CriteriaSet criteria;

    // Files of the run.
    TextInput criteria_file;
    InventoryFile inventory;
    TextInput codes_file;
    TextOutput complete_list;  // .lsl
    TextOutput concise_list;   // .lss
    TextOutput results_file;   // .mgn, or the area file in an AREAS run
    TextInput SubsetList;
    TextInput AreaLocationList;
    bool area_list_in_use = false;

    bool AreasRun = false;
    std::string VoldirFilter = "    ";
    // The progress of an AREAS run's walk through the whole inventory, on a terminal only.
    platform::ProgressMeter progress{std::cerr, false};

    SearchOutputs outputs() { return {window, concise_list, complete_list}; }
    // A line to the window and both lists.
    void report(std::string_view line) { outputs().report(line); }

    SearchSummary summary{outputs(), codes_file};
};

// Runs one step of the run: an error the step raises ends the run as every error does, shown in
// the window and its box and written to the finish file, then the stop (RunStop).
template <typename Step>
void RunStep(Run& run, Step step) {
    try {
        step();
    } catch (const SearchError& error) {
        run.box.fail(error);
    }
}
