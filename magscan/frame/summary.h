#pragma once
#include <string>

#include "magscan/inventory/header_matching.h"

struct Run;

// Header record and polygon records of the results file.
void WriteResultsFraming(Run& run);
// The summary headings in the window and both lists; the accumulators start at zero.
void WriteSummaryHeadings(Run& run);
// One selected survey: project blocks, survey line, totals.
void AccountSurvey(Run& run, const std::string& keld, const std::string& survey_id, const SurveyMileages& values);
// The data ending; returns the 69-character size message for the final message box.
std::string FinishWithData(Run& run);
// The no-data ending.
void FinishWithoutData(Run& run);
