#include "magscan/app/load_criteria.h"

#include <iostream>

#include "magscan/app/run.h"
#include "magscan/criteria/criteria_file.h"
#include "magscan/criteria/criteria_report.h"
#include "magscan/format/captions.h"
#include "magscan/format/search_paths.h"
#include "magscan/inventory/results_file.h"

namespace {

// Opens the results file named by the SUBS group and positions it at its first survey line.
void OpenSubsetList(Run& run, const std::string& subset_name) {
    const std::string path = SearchPaths(run.ctx).previous_results(subset_name);
    if (!run.SubsetList.open(path))
        throw SearchError("ERROR, Unable to open previous Search subset file", "SUBDIRECTORIE'S MUST BE THE SAME!");
    if (const auto problem = SkipToFirstSurvey(run.SubsetList))
        throw SearchError("ERROR, previous Search subset file " + path + " (SUBS group of criteria file " +
                              run.criteria_file.path() + ") " + *problem,
                          std::string(kCriteriaErrorCaption));
}

}  // namespace

void LoadCriteria(Run& run) {
    CriteriaFile file = ParseCriteria(run.criteria_file, run.ctx);
    // Standard error only: the window, the lists and the files stay as the criteria make them.
    for (const std::string& warning : file.warnings) std::cerr << "magscan: warning: " << warning << std::endl;
    // The report and the subset file follow the groups in file order, up to an error.
    for (const CriteriaGroup& group : file.groups) {
        for (const std::string& line : ReportLines(group, run.ctx)) run.report(line);
        if (group.name == GroupName::Subset) OpenSubsetList(run, group.entries.at(0));
    }
    run.criteria_file.close();
    if (file.error) throw *file.error;
    run.criteria = std::move(file.criteria);
}
