#pragma once
// Criteria-file text for polygons drawn elsewhere: a polygon in degrees put into the form in which
// the search reads it back as drawn, and the lines of the POLY group or of a whole criteria file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/lib/survey_input.h"

namespace criteria_tool {

struct LonLat {
    double lon = 0.0;
    double lat = 0.0;
};

// A polygon's outer ring; the first vertex is not repeated at the end.
using Ring = std::vector<LonLat>;

struct CriteriaPolygon {
    // Longitudes in -180..180, or in 0..360 for a polygon across the 180-degree meridian, the
    // form in which the search keeps its polygons.
    Ring vertices;
    bool wrapped = false;
};

// Vertices a criteria polygon may have: the results file records a polygon's signed vertex count
// in three columns.
inline constexpr std::size_t kMaxVertices = 999;
inline constexpr std::size_t kMaxWrappedVertices = 99;
inline constexpr std::size_t kMaxPolygons = 999;
std::size_t MaxVertices(const CriteriaPolygon& polygon);

// Where the ring's edges cross or touch one another (other than two neighbours at the vertex they
// share, and the closing edge), if they do: a polygon that crosses itself holds places that the
// search's crossing-number test counts as outside. The first place found.
std::optional<LonLat> SelfCrossing(const Ring& ring);

// Puts a ring whose edges are straight lines in longitude and latitude into the search's form,
// its vertices on the 0.001-degree grid on which the search reports them and the results file
// records them (vertices that fall together there are kept once).
// Longitudes may run from -360 to 360; a polygon whose longitudes pass 180 (170 to 190, as a
// polygon across the meridian is drawn when it is not split there) is a wrapped polygon. Edges
// that span 180 degrees of longitude or more get vertices in between, so that the search does
// not take them for a jump across the meridian. Throws builder::InputError, naming the polygon
// by `number`, when the ring has fewer than 3 vertices, lies off the globe or reaches across both
// the 0-degree and the 180-degree meridian, which the search cannot read back as drawn.
CriteriaPolygon CriteriaFormOf(const Ring& ring, std::size_t number);

// The POLY group: "+POLY", each polygon's "latitude longitude" lines closed by "99 0", and the
// "99 0" line that ends the list; degrees with 3 decimals.
std::vector<std::string> PolyGroupLines(const std::vector<CriteriaPolygon>& polygons);

struct CriteriaHead {
    std::string key;             // up to 8 characters; no KEY group when empty
    std::string title;           // up to 24; no TITL group when empty
    std::string data_base;       // up to 6; no DATA group when empty
    std::string data_base_name;  // up to 48
};

// A whole criteria file: KEY, TITL and DATA groups as given, the POLY group and " END". Throws
// builder::InputError when a field is longer than its columns.
std::vector<std::string> CriteriaFileLines(const CriteriaHead& head, const std::vector<CriteriaPolygon>& polygons);

// A list group's entries and its flag: include the surveys that match an entry, or exclude them.
struct CriteriaList {
    bool exclude = false;
    std::vector<std::string> entries;
};

// A range of the YEAR (years) or DATE (dates added, YYYYMMDD) group.
struct CriteriaRange {
    std::int32_t from = 0;
    std::int32_t to = 0;
};

// The PARA group: one flag per parameter position, and whether a survey needs any one of the
// chosen parameters or all of them.
struct CriteriaParameters {
    bool all = false;
    std::array<bool, 12> chosen{};
};

// The groups of a criteria file besides the head and the polygons; an empty or absent member
// writes no group.
struct CriteriaChoices {
    std::string subset;     // SUBS: key of a previous search, up to 8 characters
    std::string data_kind;  // TYPE: 4 characters
    std::optional<CriteriaList> survey_ids;      // SURV: up to 8 characters each
    std::optional<CriteriaList> project_words;   // PROJ: up to 12 characters each
    std::optional<CriteriaList> platform_words;  // PLAT: up to 12 characters each
    std::optional<CriteriaRange> years;          // YEAR
    std::optional<CriteriaRange> added;          // DATE
    std::optional<CriteriaParameters> parameters;  // PARA
};

// A whole criteria file with every group asked for: KEY, TITL, DATA, SUBS, TYPE, SURV, PROJ, PLAT,
// YEAR, DATE, PARA, the POLY group when there are polygons, and " END". Throws
// builder::InputError when a field is longer than its columns or a list entry reads as its
// list's end line.
std::vector<std::string> CriteriaFileLines(const CriteriaHead& head, const CriteriaChoices& choices,
                                           const std::vector<CriteriaPolygon>& polygons);

}  // namespace criteria_tool
