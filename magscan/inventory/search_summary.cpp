/*
 * Builds a search's mileage summary on three outputs: the window, the concise list and the
 * complete list. write_headings must come first, since it resets both totals and the previous key.
 * account then takes surveys in order and starts a new project whenever the first four KELD
 * characters change, closing the previous one. Closing a project adds its totals into the grand
 * totals, and finish_with_data or finish_without_data writes the ending.
 */
#include "magscan/inventory/search_summary.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "magscan/format/captions.h"
#include "magscan/format/fixed_format.h"
#include "magscan/inventory/codes_file.h"

namespace {

const std::string kHyphens(80, '-');
// Marks that no project is open yet, so the first start_project closes nothing.
const std::string kInitialKey = "zzzzzzzz";

// A mileage as shown: the nearest integer, halves away from zero.
std::string Miles(float value, int width) { return fixed::I(fixed::nearest(value), width); }

// Five mileage columns of width 9 and the last of `last_width`.
std::string MileageColumns(const std::array<float, 6>& miles, int last_width) {
    // Five columns of 9 make 45, and the last column's width completes the line: 7 for project and
    // grand lines, 8 for complete-list lines.
    std::string columns;
    for (std::size_t j = 0; j < 5; ++j) columns.append(Miles(miles[j], 9));
    columns.append(Miles(miles[5], last_width));
    return columns;
}

// Sums of digital records saturate rather than wrap.
std::int32_t AddRecords(std::int32_t sum, std::int32_t more) {
    // The sum is formed in 64 bits so it cannot overflow before clamping. For example, 2147483000
    // + 1000 gives 2147483647.
    const std::int64_t total = static_cast<std::int64_t>(sum) + more;
    if (total > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (total < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(total);
}

// Survey counts and miles are added plainly; only digital records saturate.
void AddTo(MileageTotals& totals, const std::array<float, 6>& miles, std::int32_t surveys, std::int32_t records) {
    for (std::size_t j = 0; j < miles.size(); ++j) totals.miles[j] += miles[j];
    totals.surveys += surveys;
    totals.digital_records = AddRecords(totals.digital_records, records);
}

// The project line without the window's leading blank.
std::string ProjectLine(const std::string& project_name, const MileageTotals& totals) {
    // The widths are 15 + 4 + 52 + 9 = 80 columns.
    std::string line = fixed::A(project_name, 15);
    line.append(fixed::I(totals.surveys, 4));
    line.append(MileageColumns(totals.miles, 7));
    line.append(fixed::I(totals.digital_records, 9));
    return line;
}

// With the 12-character label, 12 + 5 + 53 + 10 = 80 columns.
std::string CompleteTotalsLine(const std::string& label, const MileageTotals& totals) {
    std::string line = label;
    line.append(fixed::I(totals.surveys, 5));
    line.append(MileageColumns(totals.miles, 8));
    line.append(fixed::I(totals.digital_records, 10));
    return line;
}

// The grand line of the window and the concise list, after its label.
std::string GrandColumns(const MileageTotals& totals) {
    std::string line = fixed::I(totals.surveys, 5);
    line.append(MileageColumns(totals.miles, 7));
    line.append(fixed::I(totals.digital_records, 9));
    return line;
}

// The widths are 8 + 1 + 8 + 53 + 10 = 80 columns, aligned with the complete list's heading.
std::string SurveyLine(const std::string& keld, const std::string& survey_id, const SurveyMileages& values) {
    std::string line = fixed::A(keld, 8);
    line.append(fixed::X(1));
    line.append(fixed::A(survey_id, 8));
    line.append(MileageColumns(values.miles, 8));
    line.append(fixed::I(values.digital_records, 10));
    return line;
}

// The size of the selected data at 100 bytes per digital record, in single precision.
float SizeEstimateOf(std::int32_t digital_records) {
    // The arithmetic is single precision. For example, 5000 records give 0.5 MB, while 500 give
    // 0.05, which is raised to the floor of 0.11.
    const float megabytes = static_cast<float>(digital_records) * 100.0f / 1000000.0f;
    return megabytes < 0.11f ? 0.11f : megabytes;
}

std::string SizeMessage(float megabytes) {
    std::string message = fixed::F(megabytes, 6, 1);
    message.append(" Megabytes needed to store ");
    message.append("ASCII AEROMAG data from this SEARCH");
    return fixed::A(fixed::A(message, 80), 69);
}

}  // namespace

void SearchSummary::write_headings() {
    out_.report("");
    out_.report(fixed::X(25) + "Geophysical data summary in nautical miles");
    const std::string heading = "Project ID  Surveys      Nav  Tot Fld    x,y,z   d,h,z   Res Fld  Radio dig recs";
    out_.window.write_line(free_form(heading));
    out_.concise_list.line(heading);
    out_.window.write_line(kHyphens);
    out_.concise_list.line(kHyphens);
    ProjectTotals_ = MileageTotals{};
    GrandTotals_ = MileageTotals{};
    previous_key_ = kInitialKey;
}

// The project line goes to the window and the concise list, and the totals line to the complete
// list. Only then is the project folded into the grand totals.
void SearchSummary::close_project() {
    out_.window.write_line(free_form(ProjectLine(project_name_, ProjectTotals_)));
    out_.concise_list.line(ProjectLine(project_name_, ProjectTotals_));
    out_.complete_list.line(kHyphens);
    out_.complete_list.line(CompleteTotalsLine("totals" + fixed::X(6), ProjectTotals_));
    AddTo(GrandTotals_, ProjectTotals_.miles, ProjectTotals_.surveys, ProjectTotals_.digital_records);
}

void SearchSummary::start_project(const std::string& keld) {
    // The first project of a search has nothing to close.
    if (previous_key_ != kInitialKey) close_project();
    ProjectTotals_ = MileageTotals{};
    // The project name is looked up in the codes file by the KELD's first four characters.
    project_name_ = ProjectName(codes_file_, keld.substr(0, 4));
    out_.complete_list.line("");
    out_.complete_list.line(fixed::X(32) + project_name_);
    out_.complete_list.line("KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs");
    out_.complete_list.line(kHyphens);
}

void SearchSummary::account(const std::string& keld, const std::string& survey_id, const SurveyMileages& values) {
    ++selected_;
    // Padding to 8 lets the four-character comparison work for a KELD shorter than four
    // characters.
    const std::string padded_keld = fixed::A(keld, 8);
    if (padded_keld.compare(0, 4, previous_key_, 0, 4) != 0) start_project(padded_keld);
    out_.complete_list.line(SurveyLine(keld, survey_id, values));
    AddTo(ProjectTotals_, values.miles, 1, values.digital_records);
    previous_key_ = padded_keld;
}

void SearchSummary::write_grand_lines() {
    const MileageTotals& grand = GrandTotals_;
    out_.window.write_line(kHyphens);
    out_.concise_list.line(kHyphens);
    out_.window.write_line(" Grand Totals  " + GrandColumns(grand));
    out_.window.write_line("");
    out_.window.write_line("");
    out_.concise_list.line("Grand Totals  " + GrandColumns(grand));
    out_.concise_list.line("");
    out_.concise_list.line("");
    out_.complete_list.line("");
    out_.complete_list.line(kHyphens);
    out_.complete_list.line(CompleteTotalsLine("Grand Totals", grand));
    out_.complete_list.line("");
    out_.complete_list.line("");
}

void SearchSummary::report_ending(const std::string& line) {
    out_.complete_list.line(line);
    out_.window.write_line(line);
    out_.concise_list.line(line);
}

std::string SearchSummary::finish_with_data() {
    // The last project is closed first so that its totals reach the grand lines and the size
    // estimate.
    close_project();
    write_grand_lines();
    const float SizeEstimate = SizeEstimateOf(GrandTotals_.digital_records);
    const std::string message = SizeMessage(SizeEstimate);
    report_ending(free_form(message));
    return message;
}

// No project is closed and no grand lines are written; only the no-data message goes to all three
// outputs.
void SearchSummary::finish_without_data() { report_ending(free_form(kNoDataMessage)); }
