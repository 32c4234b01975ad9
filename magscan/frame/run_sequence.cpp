/*
 * Runs one search from the command line to the closing message box: banner, command line, search
 * setup, inventory header check, criteria, developer questions, then either an area definition
 * (AREAS run) or the results file, the summary headings, the walk and the ending. Every step
 * shares the one Run object, which holds the context, criteria, files and summary. The walk draws
 * block locations from the subset list, the area location list or the block chain. It pre-filters
 * each block, matches those that pass and accounts each selected survey in the summary. A
 * SearchError is handed to the message box's fail, and a RunStop ends the run at the entry point.
 */
#include "magscan/frame/run_sequence.h"

#include "magscan/areas/area_files.h"
#include "magscan/frame/banner.h"
#include "magscan/frame/chain_loop_guard.h"
#include "magscan/frame/load_criteria.h"
#include "magscan/format/captions.h"
#include "magscan/format/fixed_format.h"
#include "magscan/frame/pre_filters.h"
#include "magscan/frame/run.h"
#include "magscan/frame/summary.h"
#include "magscan/inventory/header_matching.h"
#include "magscan/inventory/location_list.h"
#include "magscan/inventory/search_setup.h"
#include "platform/clock.h"

namespace {

void EchoArguments(Run& run) {
    if (!run.ctx.DebugMode) return;
    run.window.write_line(free_form("DataBase=" + run.ctx.DataBase));
    run.window.write_line(free_form("SearchKey=" + run.ctx.key()));
    run.window.write_line(free_form("inv path=" + run.ctx.PathInv));
    run.window.write_line(free_form("work path=" + run.ctx.PathWork));
}

void ReadAndCheckHeader(Run& run) {
    run.header = run.inventory.read_header();
    if (run.ctx.DebugMode) {
        run.window.write_line(free_form("loceof=" + fixed::I(run.header.loceof, 10) + " loc1st=" +
                                        fixed::I(run.header.loc1st, 10)));
        run.window.write_line(free_form("Inv Version=" + fixed::I(run.header.version, 6) + " DateSorted=" +
                                        fixed::I(run.header.DateSorted, 9)));
    }
    // Any version other than 40 stops the run, reported both in a message box and in the window.
    if (run.header.version != 40) {
        std::string answer;
        run.box.MESS_BOX("STOP! Not a Version 4.0 Inventory!", "Inventory must be Version 4.0!", "ERROR", answer);
        run.window.write_line(free_form("STOP! Not a Version 4.0 Inventory!"));
        throw RunStop{};
    }
    // A zero first location is read as an inventory that has not been sorted.
    if (run.header.loc1st == 0) run.box.fail("Sorry, Inventory not sorted", "RUN SORTIV!");
}

void AskDeveloperQuestions(Run& run) {
    // The questions are asked only when the criteria carry kDeveloperCode.
    if (run.criteria.DeveloperCode != kDeveloperCode) return;
    std::string answer;
    run.box.MESS_BOX("Search for VOLDIR?", "SAY NO UNLESS YOU WANT TO RESTRICT SEARCH!", "YESNO", answer);
    // The answer comes back blank-padded to six characters, so it is compared with "YES   ".
    if (answer == "YES   ") {
        run.window.write(" Enter VOLDIR or VOL to Search for (e.g. 0101 or 03) =>");
        // Padded or cut to four characters, so "03" becomes "03  "; a filter left at four blanks
        // is skipped by ApplyPreFilters.
        run.VoldirFilter = fixed::A(run.window.read_line(), 4);
    }
    run.box.MESS_BOX("Is this an AREAS run?", "SAY NO UNLESS YOU ARE DEVELOPING AREA FILES!", "YESNO", answer);
    if (answer == "YES   ") {
        // An AREAS run is refused when the criteria already hold polygons.
        if (run.criteria.PolygonCount() != 0)
            run.box.fail("Sorry, AREAS run can only use .ARF polygons!", "RERUN THE SEARCH WITHOUT AREA-SELECTION!");
        run.AreasRun = true;
    }
}

void OpenResultsFile(Run& run) {
    // The results file goes straight into the work folder, named by the search key.
    const std::string path = run.ctx.PathWork + run.ctx.key() + ".mgn";
    if (!run.results_file.create(path)) run.box.fail("ERROR, Unable to create the results file " + path, "WIERD ERROR!");
    WriteResultsFraming(run);
}

// The next location of a location list; the end of the list is the end of the walk.
std::int32_t NextListedLocation(Run& run, LocationList& list) { return list.next().value_or(run.header.loceof); }

void Walk(Run& run) {
    std::int32_t next = run.header.loc1st;
    const bool subset_walk = run.criteria.SubsetFlag == GroupFlag::Include;
    LocationList subset_list(run.SubsetList, ListedLocation::InSurveyLine);
    LocationList area_list(run.AreaLocationList, ListedLocation::InLocationLine);
    // The location lists are finite files and end by themselves.
    ChainLoopGuard loop_guard(!subset_walk && !run.area_list_in_use);
    BlockHead head;
    HeaderText text;
    while (true) {
        std::int32_t current;
        // The subset list takes precedence over the area list, and either one over the chain;
        // Search opens the area list only when no subset is included.
        if (subset_walk)
            current = NextListedLocation(run, subset_list);
        else if (run.area_list_in_use)
            current = NextListedLocation(run, area_list);
        else
            current = next;
        // Each source ends at loceof, since NextListedLocation turns the end of a list into
        // loceof.
        if (current == run.header.loceof) break;

        head = run.inventory.read_block_head(current);
        run.inventory.read_header_text(current, text);
        // Reaching a location a second time on the chain stops the run, naming the inventory file
        // and the location.
        if (loop_guard.seen_before(current))
            run.box.fail("ERROR, the block chain of " + run.inventory.path() + " loops at location " +
                             std::to_string(current),
                         "INVENTORY ERROR!");
        // The next location is taken before filtering, so a plain rejection still moves on along
        // the chain.
        next = head.next_location();
        const ComponentCodes codes = RemappedCodes(run, head);
        const SurveyVerdict verdict = ApplyPreFilters(run, current, head, text, codes);
        if (verdict != SurveyVerdict::Pass) {
            // EndWalk ends the walk whatever the source of the locations.
            if (verdict == SurveyVerdict::EndWalk) break;
            const bool skip = verdict == SurveyVerdict::SkipSource || verdict == SurveyVerdict::SkipProject;
            // A skip replaces the next location with the block's SkipLink only on the chain; a
            // list keeps its own order.
            if (skip && !subset_walk && !run.area_list_in_use) next = head.SkipLink();
            continue;
        }
        SurveyMileages values;
        // A block that passes the filters is counted only if the matching passes too; its mileages
        // then go to the summary.
        if (MatchSurvey(run, current, head, codes, 1, values) != SurveyVerdict::Pass) continue;
        ++run.summary.selected;
        AccountSurvey(run, head.keld, head.survey_id, values);
    }
}

void CloseFiles(Run& run) {
    run.inventory.close();
    run.codes_file.close();
    run.results_file.close();
    run.complete_list.close();
    run.concise_list.close();
    run.SubsetList.close();
    run.AreaLocationList.close();
}

void Ending(Run& run) {
    std::string answer;
    // With no selected survey the no-data ending runs; otherwise the ending that returns the size
    // message. In both cases the files close before the final message box.
    if (run.summary.selected == 0) {
        FinishWithoutData(run);
        CloseFiles(run);
        run.box.MESS_BOX(kNoDataMessage, run.ctx.DataBase, "END", answer);
    } else {
        const std::string message = FinishWithData(run);
        CloseFiles(run);
        run.box.MESS_BOX(message, run.ctx.DataBase, "END", answer);
    }
}

void Search(Run& run, const std::vector<std::string>& args) {
    Banner(run, "TALVEN Aeromagnetics SEARCH Program", "TALVEN AEROMAGNETICS SEARCH", "SEARCH");
    ReadCommandLine(args, platform::local_date(), run.ctx, run.box);
    EchoArguments(run);
    SetUpSearch(run);
    ReadAndCheckHeader(run);
    LoadCriteria(run);
    AskDeveloperQuestions(run);
    if (run.AreasRun) {
        std::string area_key;
        ReadAreaDefinition(run, area_key, run.criteria.PolygonFlag);
    } else {
        OpenResultsFile(run);
    }
    WriteSummaryHeadings(run);
    // An area file is looked for only when polygons are included, the run is not an AREAS run and
    // no subset is included, because the subset list would override it in the walk.
    if (!run.AreasRun && run.criteria.PolygonFlag == GroupFlag::Include &&
        run.criteria.SubsetFlag != GroupFlag::Include)
        run.area_list_in_use = FindAreaFile(run);
    if (run.ctx.DebugMode) run.window.write_line(free_form("START SEARCHIN HEADERS"));
    Walk(run);
    Ending(run);
}

}  // namespace

void RunSearch(const std::vector<std::string>& args, platform::TextWindow& window, platform::Dialogs& dialogs) {
    Run run(window, dialogs);
    // The outer handler catches any RunStop, including one thrown while the inner handler deals
    // with a SearchError.
    try {
        try {
            Search(run, args);
        } catch (const SearchError& error) {
            run.box.fail(error);
        }
    } catch (const RunStop&) {
        // The run has said how it ended; its files close as the run object goes.
    }
}
