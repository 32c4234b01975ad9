/*
 * Builds the results file's header record from the criteria and the run context, writes it
 * followed by the polygon records, and closes a search with the summary's ending and a trailer
 * made from the area and selected boxes.
 */
#include "magscan/app/search_ending.h"

#include "magscan/app/run.h"
#include "magscan/inventory/results_file.h"

namespace {

ResultsHeader ResultsHeaderOf(const Run& run) {
    ResultsHeader header;
    header.title = run.criteria.Title;
    header.search_key = run.ctx.SearchKey;
    header.polygon_count = run.criteria.PolygonCount();
    header.parameters = run.criteria.Parameters;
    header.run_date = run.ctx.RunDate;
    header.data_kind = run.criteria.DataKind;
    header.data_base = run.ctx.DataBase;
    return header;
}

void WriteTrailer(Run& run) {
    for (const std::string& line : TrailerLines(run.criteria.AreaBox, run.criteria.SelectedBox))
        run.results_file.line(line);
}

}  // namespace

void WriteResultsFraming(Run& run) {
    run.results_file.line(ResultsHeaderRecord(ResultsHeaderOf(run)));
    for (const std::string& line : PolygonRecords(run.criteria.Polygons)) run.results_file.line(line);
}

std::string FinishWithData(Run& run) {
    const std::string message = run.summary.finish_with_data();
    // An AREAS run's area file has no trailer; without polygons the box of the selected surveys is
    // the area box.
    if (!run.AreasRun) {
        // Set before the trailer is written, because the trailer's lines are made from
        // SelectedBox.
        if (run.criteria.PolygonCount() == 0) run.criteria.SelectedBox = run.criteria.AreaBox;
        WriteTrailer(run);
    }
    return message;
}

void FinishWithoutData(Run& run) {
    run.summary.finish_without_data();
    // Unlike the data ending, this writes the trailer in AREAS runs too.
    WriteTrailer(run);
}
