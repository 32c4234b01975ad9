/*
 * Builds the geophysical data summary of a search: per-project and grand mileage totals in the
 * window, the concise list and the complete list, plus the results file's header, polygon and
 * trailer records. WriteSummaryHeadings must come first: it zeroes both totals and sets
 * previous_key to the "zzzzzzzz" marker. AccountSurvey compares each survey's KELD number with
 * that key on its first four characters and starts a new project block on a change. A project is
 * closed, written and folded into the grand totals, when the next one starts or when
 * FinishWithData runs. FinishWithData or FinishWithoutData then ends the run, the former with a
 * size estimate.
 */
#include "magscan/frame/summary.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "magscan/format/fixed_columns.h"
#include "magscan/format/captions.h"
#include "magscan/format/fixed_format.h"
#include "magscan/frame/run.h"
#include "magscan/inventory/results_file.h"

namespace {

const std::string kHyphens(80, '-');
// The marker of "no project yet", so the first survey starts a project without closing one.
const std::string kInitialKey = "zzzzzzzz";

// A mileage as shown: the nearest integer, halves away from zero.
std::string Miles(float value, int width) { return fixed::I(fixed::nearest(value), width); }

// Five mileage columns of width 9 and the last of `last_width`.
std::string MileageColumns(const std::array<float, 6>& miles, int last_width) {
    std::string columns;
    for (std::size_t j = 0; j < 5; ++j) columns.append(Miles(miles[j], 9));
    columns.append(Miles(miles[5], last_width));
    return columns;
}

// Sums of digital records saturate rather than wrap.
std::int32_t AddRecords(std::int32_t sum, std::int32_t more) {
    // The sum is taken in 64 bits, then clamped; for example 2,147,483,000 plus 1,000 gives
    // 2,147,484,000, which becomes 2,147,483,647.
    const std::int64_t total = static_cast<std::int64_t>(sum) + more;
    if (total > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (total < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(total);
}

void AddTo(MileageTotals& totals, const std::array<float, 6>& miles, std::int32_t surveys, std::int32_t records) {
    // Mileages are plain float sums with no clamping.
    for (std::size_t j = 0; j < miles.size(); ++j) totals.miles[j] += miles[j];
    totals.surveys += surveys;
    totals.digital_records = AddRecords(totals.digital_records, records);
}

// The project line without the window's leading blank.
std::string ProjectLine(const Summary& summary) {
    const MileageTotals& totals = summary.ProjectTotals;
    // Columns: name 15, surveys 4, five mileages of 9 and one of 7, records 9.
    std::string line = fixed::A(summary.project_name, 15);
    line.append(fixed::I(totals.surveys, 4));
    line.append(MileageColumns(totals.miles, 7));
    line.append(fixed::I(totals.digital_records, 9));
    return line;
}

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

// The grand totals grow only here, so a project counts in them only once it is closed.
void CloseProject(Run& run) {
    Summary& summary = run.summary;
    run.window.write_line(free_form(ProjectLine(summary)));
    run.concise_list.line(ProjectLine(summary));
    run.complete_list.line(kHyphens);
    run.complete_list.line(CompleteTotalsLine("totals" + fixed::X(6), summary.ProjectTotals));
    const MileageTotals& project = summary.ProjectTotals;
    AddTo(summary.GrandTotals, project.miles, project.surveys, project.digital_records);
}

// The codes file is read from its first line for every project, with a blank code to start from,
// so an unlisted project takes the name of the "ZZZZ" line. A file without that line names it
// with blanks.
std::string ProjectName(TextInput& codes_file, const std::string& project_code) {
    codes_file.rewind();
    std::string code(4, ' ');
    std::string name(15, ' ');
    std::string line;
    // A project code of four blanks equals the starting code, so it returns the blank name without
    // reading a line.
    while (code != project_code && code != "ZZZZ") {
        if (!codes_file.next_line(line)) return std::string(15, ' ');
        const FixedColumns columns(line);
        // The code is read from columns 1 to 4 and the name from columns 6 to 20.
        code = columns.text(1, 4);
        name = columns.text(6, 20);
    }
    return name;
}

void StartProject(Run& run, const std::string& keld) {
    Summary& summary = run.summary;
    // A project is closed only after one has been started.
    if (summary.previous_key != kInitialKey) CloseProject(run);
    summary.ProjectTotals = MileageTotals{};
    // The project code is the first four characters of the padded KELD number.
    summary.project_name = ProjectName(run.codes_file, keld.substr(0, 4));
    run.complete_list.line("");
    run.complete_list.line(fixed::X(32) + summary.project_name);
    run.complete_list.line("KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs");
    run.complete_list.line(kHyphens);
}

std::string SurveyLine(const std::string& keld, const std::string& survey_id, const SurveyMileages& values) {
    std::string line = fixed::A(keld, 8);
    line.append(fixed::X(1));
    line.append(fixed::A(survey_id, 8));
    line.append(MileageColumns(values.miles, 8));
    line.append(fixed::I(values.digital_records, 10));
    return line;
}

ResultsHeader HeaderOf(const Run& run) {
    const CriteriaSet& criteria = run.criteria;
    ResultsHeader header;
    header.title = criteria.Title;
    header.search_key = run.ctx.SearchKey;
    header.polygon_count = criteria.PolygonCount();
    header.parameters = criteria.Parameters;
    header.run_date = run.ctx.RunDate;
    header.data_kind = criteria.DataKind;
    header.data_base = run.ctx.DataBase;
    return header;
}

void WriteTrailer(Run& run) {
    for (const std::string& line : TrailerLines(run.criteria.AreaBox, run.criteria.SelectedBox))
        run.results_file.line(line);
}

void CopyBoxFields(const BoundingBox& from, BoundingBox& to) {
    to.MaxLat = from.MaxLat;
    to.MinLat = from.MinLat;
    to.West = from.West;
    to.East = from.East;
    to.Wrapped = from.Wrapped;
}

// The size of the selected data at 100 bytes per digital record, in single precision.
float SizeEstimate(std::int32_t digital_records) {
    // For example 5,000 records give 0.5 MB; 1,000 records give 0.1 MB, raised to the least of
    // 0.11.
    const float megabytes = static_cast<float>(digital_records) * 100.0f / 1000000.0f;
    return megabytes < 0.11f ? 0.11f : megabytes;
}

std::string SizeMessage(float megabytes) {
    // The size is written six wide with one decimal.
    std::string message = fixed::F(megabytes, 6, 1);
    message.append(" Megabytes needed to store ");
    message.append("ASCII AEROMAG data from this SEARCH");
    return fixed::A(fixed::A(message, 80), 69);
}

void WriteGrandLines(Run& run) {
    const MileageTotals& grand = run.summary.GrandTotals;
    run.window.write_line(kHyphens);
    run.concise_list.line(kHyphens);
    // The window line carries a leading blank that the concise list's line does not.
    run.window.write_line(" Grand Totals  " + GrandColumns(grand));
    run.window.write_line("");
    run.window.write_line("");
    run.concise_list.line("Grand Totals  " + GrandColumns(grand));
    run.concise_list.line("");
    run.concise_list.line("");
    run.complete_list.line("");
    run.complete_list.line(kHyphens);
    run.complete_list.line(CompleteTotalsLine("Grand Totals", grand));
    run.complete_list.line("");
    run.complete_list.line("");
}

// A line to the complete list, the window and the concise list, in this order.
void ReportEnding(Run& run, const std::string& line) {
    run.complete_list.line(line);
    run.window.write_line(line);
    run.concise_list.line(line);
}

}  // namespace

void WriteResultsFraming(Run& run) {
    // The header takes the title, polygon count, parameters and data kind from the criteria and
    // the key, date and data base from the run context.
    run.results_file.line(ResultsHeaderRecord(HeaderOf(run)));
    for (const std::string& line : PolygonRecords(run.criteria.Polygons)) run.results_file.line(line);
}

void WriteSummaryHeadings(Run& run) {
    run.report("");
    run.report(fixed::X(25) + "Geophysical data summary in nautical miles");
    const std::string heading = "Project ID  Surveys      Nav  Tot Fld    x,y,z   d,h,z   Res Fld  Radio dig recs";
    run.window.write_line(free_form(heading));
    run.concise_list.line(heading);
    run.window.write_line(kHyphens);
    run.concise_list.line(kHyphens);
    run.summary.ProjectTotals = MileageTotals{};
    run.summary.GrandTotals = MileageTotals{};
    run.summary.previous_key = kInitialKey;
}

void AccountSurvey(Run& run, const std::string& keld, const std::string& survey_id, const SurveyMileages& values) {
    Summary& summary = run.summary;
    const std::string padded_keld = fixed::A(keld, 8);
    // For example "AB120001" after "AB119999" compares "AB12" with "AB11", so a new project
    // starts.
    if (padded_keld.compare(0, 4, summary.previous_key, 0, 4) != 0) StartProject(run, padded_keld);
    run.complete_list.line(SurveyLine(keld, survey_id, values));
    AddTo(summary.ProjectTotals, values.miles, 1, values.digital_records);
    // The whole padded number is kept, though only its first four characters are compared.
    summary.previous_key = padded_keld;
}

std::string FinishWithData(Run& run) {
    // The last project is still open at this point and is closed first, so its totals reach the
    // grand line.
    CloseProject(run);
    WriteGrandLines(run);
    run.summary.SizeEstimate = SizeEstimate(run.summary.GrandTotals.digital_records);
    const std::string message = SizeMessage(run.summary.SizeEstimate);
    ReportEnding(run, free_form(message));
    if (!run.AreasRun) {
        // Without polygons the selected box takes the area box's fields before the trailer is
        // written; an AREAS run writes no trailer here.
        if (run.criteria.PolygonCount() == 0) CopyBoxFields(run.criteria.AreaBox, run.criteria.SelectedBox);
        WriteTrailer(run);
    }
    return message;
}

void FinishWithoutData(Run& run) {
    ReportEnding(run, free_form(kNoDataMessage));
    // Unlike the data ending, the trailer is written here whether or not this is an AREAS run.
    WriteTrailer(run);
}
