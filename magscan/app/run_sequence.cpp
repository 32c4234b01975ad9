#include "magscan/app/run_sequence.h"

#include <exception>
#include <optional>

#include "magscan/app/areas_run.h"
#include "magscan/app/banner.h"
#include "magscan/app/command_line.h"
#include "magscan/app/load_criteria.h"
#include "magscan/app/run.h"
#include "magscan/app/search_ending.h"
#include "magscan/app/search_setup.h"
#include "magscan/format/captions.h"
#include "magscan/format/fixed_format.h"
#include "magscan/format/search_paths.h"
#include "magscan/inventory/block_walk.h"
#include "magscan/inventory/header_matching.h"
#include "magscan/inventory/location_list.h"
#include "magscan/inventory/matching_pool.h"
#include "magscan/inventory/pre_filters.h"
#include "platform/clock.h"
#include "platform/work_settings.h"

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
    if (run.header.version != 40) {
        const std::string message = "STOP! Not a Version 4.0 Inventory!";
        run.box.MESS_BOX(message, "Inventory must be Version 4.0!", BoxKind::Error);
        run.window.write_line(free_form(message));
        throw RunStop{};
    }
    if (run.header.loc1st == 0) run.box.fail("Sorry, Inventory not sorted", "RUN SORTIV!");
}

void AskDeveloperQuestions(Run& run) {
    if (run.criteria.DeveloperCode != kDeveloperCode) return;
    const auto yes = platform::Answer::Yes;
    if (run.box.MESS_BOX("Search for VOLDIR?", "SAY NO UNLESS YOU WANT TO RESTRICT SEARCH!", BoxKind::YesNo) == yes) {
        run.window.write(" Enter VOLDIR or VOL to Search for (e.g. 0101 or 03) =>");
        run.VoldirFilter = fixed::A(run.window.read_line(), 4);
    }
    if (run.box.MESS_BOX("Is this an AREAS run?", "SAY NO UNLESS YOU ARE DEVELOPING AREA FILES!", BoxKind::YesNo) ==
        yes) {
        if (run.criteria.PolygonCount() != 0)
            run.box.fail("Sorry, AREAS run can only use .ARF polygons!", "RERUN THE SEARCH WITHOUT AREA-SELECTION!");
        run.AreasRun = true;
    }
}

// The results file with its header record and the criteria polygons.
void OpenResultsFile(Run& run) {
    const std::string path = SearchPaths(run.ctx).results();
    if (!run.results_file.create(path))
        run.box.fail("ERROR, Unable to create the results file " + path, kWierdErrorCaption);
    WriteResultsFraming(run);
}

// A selected survey's results line and box, then its place in the summary.
void Select(Run& run, const BlockHead& head, const SurveyMatch& match) {
    if (match.results_line) run.results_file.line(*match.results_line);
    WidenSelectedBox(run.criteria, run.AreasRun, match);
    run.summary.account(head.keld, head.survey_id, match.values);
}

// Whether a survey that passed the pre-filters is matched at once on the walk's thread rather than
// handed to the pool: on a walk that reads block after block, whose reader then reads ahead on a
// thread of its own (on two cores this measured faster than the workers each reading in place:
// every point of the 1.1 GB benchmark inventory in 0.24 s against 0.39 s); and for a block of few
// records, whose matching costs less than waking a worker for it.
bool MatchHere(const BlockWalk& walk, std::int32_t location, const BlockHead& head) {
    constexpr std::int32_t kFewRecords = 1024;
    const bool few = head.next_location() > location && head.next_location() - location <= kFewRecords;
    return walk.in_order() || few;
}

// The walk follows a previous search's results, an area file or the block chain; each block goes
// through the pre-filters, and those that pass are matched on a pool of workers while the walk goes
// on. Their outcomes are taken in walk order. An error of the walk itself comes after those of the
// surveys before it, as it would on one thread.
void Walk(Run& run) {
    const Family family = run.ctx.family();
    const PreFilterChain pre_filters(run.criteria, family, run.VoldirFilter);
    std::optional<LocationList> list;
    if (run.criteria.SubsetFlag == GroupFlag::Include)
        list.emplace(run.SubsetList, ListedLocation::InSurveyLine);
    else if (run.area_list_in_use)
        list.emplace(run.AreaLocationList, ListedLocation::InLocationLine);
    BlockWalk walk(run.inventory, run.header, list ? &*list : nullptr,
                   pre_filters.reads_header_text() ? HeaderTextUse::Read : HeaderTextUse::Checked);
    MatchingPool pool(run.criteria, family, run.AreasRun, run.inventory, platform::WorkerThreads());
    const bool mapped = platform::MappedReads();
    const MatchingPool::Consumer select = [&](const MatchingPool::Outcome& outcome) {
        if (outcome.verdict == SurveyVerdict::Pass) Select(run, outcome.head, outcome.match);
        // Every block before this one is done with.
        if (run.inventory.reads_mapped()) run.inventory.release_before(outcome.location);
    };

    std::int32_t location = 0;
    BlockHead head;
    HeaderText text;
    std::exception_ptr walk_error;
    const bool whole_chain = run.AreasRun && !list && run.header.loceof > 0;
    while (true) {
        ComponentCodes codes{};
        SurveyVerdict verdict = SurveyVerdict::Reject;
        try {
            if (!walk.next(location, head, text)) break;
            if (whole_chain) run.progress.update(static_cast<double>(location) / run.header.loceof);
            codes = RemappedCodes(head, run.criteria.kind(), run.ctx.RunDate);
            verdict = pre_filters.apply(run.inventory, location, head, text, codes);
        } catch (...) {
            walk_error = std::current_exception();
            break;
        }
        walk.track_read(verdict == SurveyVerdict::Pass);
        if (verdict == SurveyVerdict::EndWalk) break;
        if (verdict == SurveyVerdict::SkipSource || verdict == SurveyVerdict::SkipProject) walk.skip_ahead();
        if (verdict != SurveyVerdict::Pass) {
            run.inventory.read_in_order(false);
            continue;
        }
        // The component index whose rate scales the digital-record estimate is always 1.
        pool.submit(location, head, codes, 1, mapped && walk.in_order(), !mapped && MatchHere(walk, location, head));
        // The next block's head is read the way this track is.
        run.inventory.read_in_order(mapped && walk.in_order());
        pool.take_ready(select);
    }
    pool.take_all(select);
    if (walk_error) std::rethrow_exception(walk_error);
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
    std::string message(kNoDataMessage);
    if (run.summary.selected() == 0)
        FinishWithoutData(run);
    else
        message = FinishWithData(run);
    CloseFiles(run);
    run.box.MESS_BOX(message, run.ctx.DataBase, BoxKind::End);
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
    run.summary.write_headings();
    if (!run.AreasRun && run.criteria.PolygonFlag == GroupFlag::Include &&
        run.criteria.SubsetFlag != GroupFlag::Include)
        run.area_list_in_use = UseAreaFile(run);
    if (run.ctx.DebugMode) run.window.write_line(free_form("START SEARCHIN HEADERS"));
    Walk(run);
    run.progress.finish();
    Ending(run);
}

}  // namespace

int RunSearch(const std::vector<std::string>& args, platform::TextWindow& window, platform::Dialogs& dialogs,
              bool quiet) {
    Run run(window, dialogs);
    run.progress = platform::ProgressMeter::ForTerminal(quiet);
    try {
        RunStep(run, [&] { Search(run, args); });
    } catch (const RunStop&) {
        // The run has said how it ended; its files close as the run object goes.
    }
    return run.box.finish_file_failed() ? 2 : 0;
}
