#pragma once
// The results file's framing and the two endings of a search.
#include <string>

struct Run;

// The results file's header record and the criteria polygons.
void WriteResultsFraming(Run& run);
// The data ending: the summary's last project, grand totals and size message (which it returns
// for the final message box), then, unless this is an AREAS run, the results file's trailer.
std::string FinishWithData(Run& run);
// The no-data ending: the summary's line and the results file's trailer, in every run.
void FinishWithoutData(Run& run);
