#pragma once
// The results file (.mgn) of a search, written by the search and read back by a later search
// that narrows it (a SUBS group) and by tools:
//   header record   title A24, 1X, search key A8, polygon count I3, 1X, twelve parameters I1, 1X,
//                   run date I8, 1X, data kind A4, 1X, data base code A6
//   polygon records one per vertex: latitude F7.3, longitude F8.3, polygon number I3, signed vertex
//                   count I3, vertex number I3
//   survey records  one per selected survey (86 characters): KELD number A8, 1X, survey identifier
//                   A8, location I7, digital records I7, first and last record I7, 1X, volume A4,
//                   22 blanks ("aro") or 1X, the 20 flags, 1X ("trk"), data file A8, six rules I1
//   trailer         "99999999 99999999", then the box of the polygons (or of the selected surveys)
//                   and the box of the selected surveys: F7.3, F7.3, F8.3, F8.3, two I5 zeros,
//                   F7.3, F7.3, F8.3, F8.3
// An AREAS run writes location records (I7) instead of survey records to its area file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "magscan/format/family.h"
#include "magscan/format/text_files.h"
#include "magscan/geometry/area_polygon.h"
#include "magscan/geometry/bounding_box.h"

// The line that ends the survey records.
inline constexpr std::string_view kEndOfSurveys = "99999999 99999999";

struct ResultsHeader {
    std::string title;       // 24 characters
    std::string search_key;  // 8 characters
    std::int32_t polygon_count = 0;
    std::array<std::int16_t, 12> parameters{};
    std::int32_t run_date = 0;
    std::string data_kind;  // 4 characters
    std::string data_base;  // 6 characters
};

struct SurveyRecordFields {
    std::string keld;       // 8 characters
    std::string survey_id;  // 8 characters
    std::int32_t location = 0;
    std::int32_t digital_records = 0;  // whole survey
    std::int32_t first_record = 0;
    std::int32_t last_record = 0;
    std::string volume;     // 4 characters
    std::string trk_flags;  // 20 characters, "trk" only
    std::string data_file;  // 8 characters
    std::array<std::int16_t, 6> rules{};
};

// ---- writing

std::string ResultsHeaderRecord(const ResultsHeader& header);
// The polygon records of the polygons in order, numbered from 1.
std::vector<std::string> PolygonRecords(const std::vector<AreaPolygon>& polygons);
// The 86-character survey line of the "aro" or "trk" family.
std::string SurveyRecordLine(Family family, const SurveyRecordFields& fields);
// The location line of an area file.
std::string LocationRecordLine(std::int32_t location);
// The terminator line and the line of the two boxes.
std::vector<std::string> TrailerLines(const BoundingBox& area_box, const BoundingBox& selected_box);

// ---- reading back

// Reads the header and polygon records of a results file, leaving it at its first survey line,
// the way a subset search positions its previous results: only the header's polygon count and
// each polygon record's vertex count and number are read. Returns what is wrong when the file
// cannot be positioned: "ends before its first survey line" or "holds no number in columns 19-21
// of line 3".
std::optional<std::string> SkipToFirstSurvey(TextInput& file);

// A whole results file, for tools. Every field of every line is read; a line that does not follow
// the layout is a SearchError naming the file and the line.
struct ResultsFileContent {
    ResultsHeader header;
    std::vector<AreaPolygon> polygons;
    std::vector<SurveyRecordFields> surveys;
    BoundingBox area_box;      // the trailer's boxes (MaxLat, MinLat, West, East), when it has them
    BoundingBox selected_box;
    bool has_trailer = false;
};
ResultsFileContent ReadResultsFile(TextInput& file, Family family);
