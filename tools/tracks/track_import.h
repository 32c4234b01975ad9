#pragma once
// Track files (MGD77T cruises, delimited text with named columns) into an inventory and its codes
// file, one survey per cruise or survey name. The input is read twice: the first pass collects
// each survey's fields and the extent of its track, the second writes the points where the plan
// put them, so memory does not grow with the number of points.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/lib/inventory_writer.h"

namespace tracks {

enum class TrackFormat { Mgd77t, Delimited };

// Columns of a track file by name (matched without regard to case); empty names are not used.
struct ColumnNames {
    std::string survey, lat, lon;
    std::string line;  // a change of line ends a stretch: the first point of a line has none
    std::string date;  // its first four characters are the year
    // Component number (1 to 5) and a column whose value marks the component observed; a
    // component may have several columns.
    std::vector<std::pair<int, std::string>> components;
};

// The columns of an MGD77T file: bathymetry (component 1) from the travel time or the corrected
// depth, magnetics (2) from either total field or the residual, gravity (3) from the observed
// gravity or the free-air anomaly.
ColumnNames Mgd77tColumns();

struct ImportOptions {
    TrackFormat format = TrackFormat::Delimited;
    ColumnNames columns;                      // for delimited text; MGD77T has its own
    char delimiter = 0;                       // 0: tab, semicolon or comma, guessed from the header line
    std::vector<std::string> missing_values;  // field values that mean "no value", besides the empty field
    bool skip_bad = false;                    // count and skip bad rows instead of stopping
    std::string survey_name;  // the survey of every row, for a file without a survey column
    bool short_ids = false;   // names longer than 8 characters get unique identifiers of their own
    // A component column with 0 in it: observed (any value counts) or not (only other numbers).
    bool observed_nonzero = false;
    // Keep a point only when the track has gone this many nautical miles since the last point kept
    // (and at a line's ends and before the observed components change); 0 keeps every point.
    double thin_miles = 0.0;
    bool store = true;                        // keep every record in a store beside the inventory
    std::string project_code = "IMPT";        // first four characters of every KELD number
    std::string project_name = "Imported tracks";
    std::int32_t date_added = 0;  // YYYYMMDD
    std::string volume;           // volume and directory numbers; blank when not on a volume
    builder::BuildOptions build;  // inventory version and DateSorted; the family comes from the data base code
    // Told now and then the share of the work done, 0 to 1 (both passes over the files).
    std::function<void(double)> progress;
};

struct ImportSummary {
    std::size_t surveys = 0;
    std::size_t points = 0;
    std::size_t rows = 0;          // data rows read, with or without a position
    std::size_t unpositioned = 0;  // of them, rows without a position (no track point)
    std::size_t skipped_rows = 0;  // bad rows skipped under skip_bad
    builder::BuiltFiles files;
    std::string store;  // the record store's file; empty when none was written
};

// Imports `files` into `folder` as the inventory of `database`. Throws builder::InputError for
// unusable arguments and files, and for a bad row ("file:line: what") unless skip_bad is set;
// skipped rows and warnings (identifiers cut to 8 characters, cruises without a header record)
// are written to `notes`.
ImportSummary ImportTracks(const std::vector<std::string>& files, const std::string& folder,
                           const std::string& database, const ImportOptions& options, std::ostream& notes);

}  // namespace tracks
