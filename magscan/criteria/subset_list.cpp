/*
 * Opens the previous search's results file that a SUBS group names and reads past its header and
 * polygon records, so the next line read from run.SubsetList is the first survey line. The header
 * gives the polygon count, and each polygon's records are skipped until one holds that polygon's
 * last vertex. An early end of the file or an unreadable number ends the run through FailSubset.
 */
#include "magscan/criteria/subset_list.h"

#include <cstdlib>
#include <string>

#include "magscan/criteria/criteria_input.h"
#include "magscan/format/fixed_columns.h"
#include "magscan/frame/run.h"

namespace {

// The key up to its first blank.
std::string LeadingWord(const std::string& name) { return name.substr(0, name.find(' ')); }

// Marked noreturn because callers go on as if the read succeeded, so run.box.fail must not return
// here.
[[noreturn]] void FailSubset(Run& run, const std::string& what) {
    run.box.fail("ERROR, previous Search subset file " + run.SubsetList.path() + " (SUBS group of criteria file " +
                     run.criteria_file.path() + ") " + what,
                 kCriteriaErrorCaption);
}

std::string NextSubsetLine(Run& run) {
    std::string line;
    if (!run.SubsetList.next_line(line)) FailSubset(run, "ends before its first survey line");
    return line;
}

int ReadField(Run& run, const std::string& line, int first, int last) {
    const auto value = FixedColumns(line).integer(first, last);
    if (!value)
        FailSubset(run, "holds no number in columns " + std::to_string(first) + "-" + std::to_string(last) +
                            " of line " + std::to_string(run.SubsetList.line_number()));
    return *value;
}

// Reads polygon records up to and including the one that holds the polygon's last vertex.
void SkipPolygonRecords(Run& run) {
    while (true) {
        const std::string line = NextSubsetLine(run);
        const int signed_count = ReadField(run, line, 19, 21);
        const int vertex = ReadField(run, line, 22, 24);
        // The count is negative for a wrapped polygon, so it is compared by magnitude: a count of
        // -4 stops at the record whose vertex is 4.
        if (vertex == std::abs(signed_count)) return;
    }
}

}  // namespace

void OpenSubsetList(Run& run) {
    const std::string path = run.ctx.PathWork + LeadingWord(run.criteria.SubsetName) + ".mgn";
    if (!run.SubsetList.open(path))
        run.box.fail("ERROR, Unable to open previous Search subset file", "SUBDIRECTORIE'S MUST BE THE SAME!");
    const std::string header = NextSubsetLine(run);
    const int polygons = std::abs(ReadField(run, header, 34, 36));
    for (int polygon = 0; polygon < polygons; ++polygon) SkipPolygonRecords(run);
}
