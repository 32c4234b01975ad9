#pragma once
// The surveys a search selected, as the tools that show its results need them: every field of the
// results file's survey line, what the inventory block adds (years, date added, availability,
// mileages) and the track points of the selected part, from the first to the last record the
// results line gives.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "magscan/format/family.h"
#include "magscan/inventory/results_file.h"
#include "tools/lib/criteria_text.h"

namespace results_tools {

// Degrees; track longitudes as the inventory holds them.
using LonLat = criteria_tool::LonLat;

struct SelectedSurvey {
    SurveyRecordFields record;  // the results file's survey line
    std::size_t results_line = 0;
    // From the inventory block.
    std::int32_t date_added = 0;
    std::string availability;  // 12 characters
    std::int16_t first_year = 0, last_year = 0;
    std::int32_t track_miles = 0;
    // "trk" blocks only: digital records and miles of components 1 to 5.
    std::array<std::int32_t, 5> component_records{};
    std::array<std::int32_t, 5> component_miles{};
    // Miles of the selected part inside the results file's polygons, measured as the search
    // measures them (navigation, then components 1 to 5); without polygons, its whole miles.
    std::array<float, 6> inside_miles{};
    std::vector<LonLat> track;  // the selected part
    // Where in `track` a flight line begins after its first point: the inventory marks a line's
    // first point, and no track is drawn from the line before to it.
    std::vector<std::size_t> line_starts;
};

// The track cut into its flight lines at `line_starts` (indices in ascending order).
std::vector<std::vector<LonLat>> TrackLines(const std::vector<LonLat>& track, const std::vector<std::size_t>& line_starts);

struct SelectedSurveys {
    ResultsHeader header;
    Family family = Family::Other;
    std::vector<AreaPolygon> polygons;  // as the results file records them
    std::vector<SelectedSurvey> surveys;
};

// The names of the five components of a family's blocks, in block order, as field names
// ("total_field", ... or "bathymetry", ...).
const std::array<std::string_view, 5>& ComponentNames(Family family);

// Reads the results file and the inventory it was searched in. The family comes from the results
// header's data base code. Throws SearchError naming the file (and the line of the results file)
// when either cannot be read, or when the inventory holds no block of that KELD number at the
// location a survey line gives (the results come from another inventory).
SelectedSurveys ReadSelectedSurveys(TextInput& results, const std::string& inventory_path);

}  // namespace results_tools
