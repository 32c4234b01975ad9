// Placeholder until the pre-filters, the header matching and the summary land.
#include "magscan/frame/pre_filters.h"
#include "magscan/frame/run.h"
#include "magscan/frame/summary.h"
#include "magscan/inventory/header_matching.h"
ComponentCodes RemappedCodes(const Run&, const BlockHead&) { return {}; }
char ApplyPreFilters(Run& run, std::int32_t, const BlockHead&, const HeaderText&, const ComponentCodes&) {
    run.box.fail("pre-filters are not built yet", "NOT BUILT");
}
char MatchSurvey(Run& run, std::int32_t, const BlockHead&, const ComponentCodes&, std::int16_t, SurveyMileages&) {
    run.box.fail("header matching is not built yet", "NOT BUILT");
}
void WriteResultsFraming(Run&) {}
void WriteSummaryHeadings(Run&) {}
void AccountSurvey(Run&, const std::string&, const std::string&, const SurveyMileages&) {}
std::string FinishWithData(Run& run) { run.box.fail("summary is not built yet", "NOT BUILT"); }
void FinishWithoutData(Run& run) { run.box.fail("summary is not built yet", "NOT BUILT"); }
