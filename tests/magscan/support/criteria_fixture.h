/*
 * Runs one LoadCriteria step in a temporary work folder, with a fake window and fake dialogs. The
 * constructor pads the data base and key into the run's context and creates the complete and
 * concise lists. load writes the criteria file named after the key, runs the step, records a
 * RunStop in `stopped`, and then closes both lists. The lists are read back from the folder only
 * after that.
 */
#pragma once
// One LoadCriteria step of a run in a temporary work folder, with the window, the boxes and both
// lists captured.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "magscan/app/load_criteria.h"
#include "magscan/app/run.h"
#include "magscan/format/fixed_format.h"
#include "tests/magscan/support/fake_platform.h"
#include "tests/magscan/support/parsed_criteria.h"
#include "tests/support/temp_folder.h"


// getline drops each newline, so text ending in a newline gives no empty last line.
inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class CriteriaRun {
public:
    explicit CriteriaRun(const std::string& data_base = "aro001", const std::string& key = "SRCH01",
                         std::int32_t run_date = 20260704)
        : key_(key) {
        // The key is padded to 8 columns while SearchKeyLength keeps its own length: "SRCH01" is
        // stored as "SRCH01  " with length 6.
        run.ctx.DataBase = fixed::A(data_base, 6);
        run.ctx.SearchKey = fixed::A(key, 8);
        run.ctx.SearchKeyLength = static_cast<int>(key.size());
        run.ctx.PathWork = folder.at("");
        run.ctx.RunDate = run_date;
        run.complete_list.create(folder.at("") + "list.lsl");
        run.concise_list.create(folder.at("") + "list.lss");
    }

    // Writes the criteria file, loads it and closes both lists; `stopped` tells whether the run ended.
    void load(const std::vector<std::string>& criteria_lines) {
        folder.write(key_ + ".cri", FileText(criteria_lines));
        run.criteria_file.open(criteria_path());
        try {
            // Catching RunStop here lets a stopped run still close both lists, so their contents
            // can be read.
            RunStep(run, [&] { LoadCriteria(run); });
        } catch (const RunStop&) {
            stopped = true;
        }
        run.complete_list.close();
        run.concise_list.close();
    }

    std::string criteria_path() const { return folder.at("") + key_ + ".cri"; }
    std::vector<std::string> complete_list() const { return SplitLines(folder.read("list.lsl")); }
    std::vector<std::string> concise_list() const { return SplitLines(folder.read("list.lss")); }

    test_support::TempFolder folder;
    FakeWindow window;
    FakeDialogs dialogs;
    // folder, window and dialogs are declared before run, so they are constructed before run,
    // which is given window and dialogs.
    Run run{window, dialogs};
    bool stopped = false;

private:
    std::string key_;
};
