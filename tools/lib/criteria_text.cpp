/*
 * Puts polygons drawn in degrees into the form the search reads back, and writes criteria-file
 * text. CriteriaFormOf removes repeated vertices, checks the range, shifts the ring by 360 when
 * its westernmost longitude requires it, snaps to the 0.001-degree grid, decides whether it is
 * wrapped, splits long edges, and confirms with the search's own BoundingBox that the search
 * reaches the same verdict. SelfCrossing tests the edges on an integer grid of thousandths, where
 * orientation tests are exact. HeadLines, ListGroup and PolyGroupLines build groups of lines that
 * the two CriteriaFileLines overloads join; any field too long for its columns raises
 * builder::InputError.
 */
#include "tools/lib/criteria_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>

#include "magscan/format/fixed_format.h"
#include "magscan/geometry/bounding_box.h"

namespace criteria_tool {
namespace {

using builder::InputError;

std::string Named(std::size_t number) { return "polygon " + std::to_string(number); }

// Exact equality; after OnGrid, vertices that fall on the same grid point compare equal.
bool SameVertex(const LonLat& a, const LonLat& b) { return a.lon == b.lon && a.lat == b.lat; }

// Drops repeated neighbours, the closing vertex of a closed ring among them.
Ring WithoutRepeats(const Ring& ring) {
    // Ring A,A,B,C,A gives A,B,C; a ring of one repeated vertex shrinks to a single vertex, since
    // the loop below stops at one.
    Ring vertices;
    for (const LonLat& vertex : ring)
        if (vertices.empty() || !SameVertex(vertices.back(), vertex)) vertices.push_back(vertex);
    while (vertices.size() > 1 && SameVertex(vertices.front(), vertices.back())) vertices.pop_back();
    return vertices;
}

// Splits every edge (the closing one included) whose longitudes lie 180 degrees or more apart.
Ring Densified(const Ring& ring) {
    // Each edge becomes floor(|dlon| / 180) + 1 pieces: 10 to 200 (dlon 190) gives 2 pieces and a
    // vertex at longitude 105, exactly 180 also gives 2, and 179 gives 1 with nothing added. The
    // modulo takes in the closing edge back to vertex 0.
    Ring vertices;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const LonLat& from = ring[i];
        const LonLat& to = ring[(i + 1) % ring.size()];
        vertices.push_back(from);
        const int pieces = static_cast<int>(std::floor(std::abs(to.lon - from.lon) / 180.0)) + 1;
        for (int k = 1; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            vertices.push_back({from.lon + t * (to.lon - from.lon), from.lat + t * (to.lat - from.lat)});
        }
    }
    return vertices;
}

// Whether the search, boxing the vertices as it reads them, takes the polygon for a wrapped one.
bool SearchSeesWrapped(const Ring& vertices) {
    // Vertices go in as floats, numbered from 1, as the search reads them.
    BoundingBox box;
    std::int32_t number = 0;
    for (const LonLat& vertex : vertices)
        ExtendBox(static_cast<float>(vertex.lat), static_cast<float>(vertex.lon), box, ++number);
    return box.Wrapped;
}

// The grid of the criteria report and the results file (F7.3, F8.3).
double OnGrid(double degrees) { return std::round(degrees * 1000.0) / 1000.0 + 0.0; }  // + 0.0: no -0

// Prints with 3 decimals in a 12-column field and drops the leading blanks, so 5.25 gives "5.250".
std::string Degrees(double value) {
    const std::string field = fixed::F(value, 12, 3);
    return field.substr(field.find_first_not_of(' '));
}

// Vertices in thousandths of a degree, where the crossing tests are exact.
struct GridPoint {
    std::int64_t x = 0, y = 0;
};

// Values stay within about 360000 thousandths, so the cross products in Turn and Meeting fit
// easily in 64 bits.
GridPoint ToGrid(const LonLat& vertex) { return {std::llround(vertex.lon * 1000.0), std::llround(vertex.lat * 1000.0)}; }

LonLat FromGrid(double x, double y) { return {x / 1000.0, y / 1000.0}; }

// Orientation of c against the line a-b: 1 left, -1 right, 0 on it.
int Turn(const GridPoint& a, const GridPoint& b, const GridPoint& c) {
    const std::int64_t cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return (cross > 0) - (cross < 0);
}

// Whether c, on the line a-b, lies within the segment.
bool Within(const GridPoint& a, const GridPoint& b, const GridPoint& c) {
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y);
}

// A point the segments a-b and c-d share, if they meet.
std::optional<LonLat> Meeting(const GridPoint& a, const GridPoint& b, const GridPoint& c, const GridPoint& d) {
    // When each segment's ends lie strictly on opposite sides of the other, the segments cross
    // properly and the crossing point is computed. Otherwise an end that is collinear with the
    // other segment and within its span is returned, which covers touching and overlapping
    // segments. Parallel segments that are apart give nothing.
    const int d1 = Turn(c, d, a), d2 = Turn(c, d, b), d3 = Turn(a, b, c), d4 = Turn(a, b, d);
    if (d1 * d2 < 0 && d3 * d4 < 0) {
        const auto area = [](const GridPoint& p, const GridPoint& q, const GridPoint& r) {
            return static_cast<double>((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
        };
        // The two areas have opposite signs, so the denominator is never zero and t lies between 0
        // and 1; areas 2 and -6 give t = 0.25.
        const double t = area(c, d, a) / (area(c, d, a) - area(c, d, b));
        return FromGrid(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
    }
    for (const auto& [end, segment_from, segment_to, turn] :
         {std::tuple{a, c, d, d1}, std::tuple{b, c, d, d2}, std::tuple{c, a, b, d3}, std::tuple{d, a, b, d4}})
        if (turn == 0 && Within(segment_from, segment_to, end)) return FromGrid(end.x, end.y);
    return std::nullopt;
}

// Text that fits is returned as it is, without padding.
std::string Field(const std::string& text, std::size_t width, const char* what) {
    if (text.size() > width)
        throw InputError(std::string(what) + " '" + text + "' is longer than " + std::to_string(width) + " characters");
    return text;
}

// A list group: its group line with the flag, one entry per line, and the line of nines that ends it.
void ListGroup(std::vector<std::string>& lines, const char* name, const std::optional<CriteriaList>& list,
               std::size_t width, const char* what) {
    // An absent list writes no group; the "-" flag excludes the surveys matching an entry and "+"
    // includes them.
    if (!list) return;
    const std::string end(width, '9');
    lines.push_back(std::string(list->exclude ? "-" : "+") + name);
    for (const std::string& entry : list->entries) {
        // Padded to its width, an entry of all nines, "99999999" for a width of 8, would be read
        // as the line that ends the list.
        if (fixed::A(entry, static_cast<int>(width)) == end)
            throw InputError(std::string(what) + " '" + entry + "' reads as the end of its list");
        lines.push_back(Field(entry, width, what));
    }
    lines.push_back(end);
}

// The KEY, TITL and DATA groups that are given.
std::vector<std::string> HeadLines(const CriteriaHead& head) {
    std::vector<std::string> lines;
    // Each group is written only when its field is non-empty.
    if (!head.key.empty()) {
        lines.push_back(" KEY");
        lines.push_back(Field(head.key, 8, "search key"));
    }
    if (!head.title.empty()) {
        lines.push_back(" TITL");
        lines.push_back(Field(head.title, 24, "title"));
    }
    if (!head.data_base.empty()) {
        lines.push_back(" DATA");
        // The code is padded to 7 columns, so "aro1" becomes "aro1" plus three blanks and the name
        // begins in column 8.
        lines.push_back(fixed::A(Field(head.data_base, 6, "data base code"), 7) +
                        Field(head.data_base_name, 48, "data base name"));
    }
    return lines;
}

}  // namespace

std::size_t MaxVertices(const CriteriaPolygon& polygon) {
    return polygon.wrapped ? kMaxWrappedVertices : kMaxVertices;
}

// Each edge i is compared with the edge after it, which can only meet it by folding back along it,
// and with every later edge j of index i + 2 or more, so each pair is tested once. The bow-tie
// (0,0),(1,1),(1,0),(0,1) has edges 0 and 2 crossing at (0.5, 0.5).
std::optional<LonLat> SelfCrossing(const Ring& ring) {
    const std::size_t n = ring.size();
    if (n < 3) return std::nullopt;
    std::vector<GridPoint> grid;
    for (const LonLat& vertex : ring) grid.push_back(ToGrid(vertex));
    const auto at = [&](std::size_t i) -> const GridPoint& { return grid[i % n]; };
    for (std::size_t i = 0; i < n; ++i) {
        const GridPoint &a = at(i), &b = at(i + 1);
        // The next edge shares b: it only meets this one elsewhere when it turns back along it.
        const GridPoint& c = at(i + 2);
        // Both edges lie on one line and overlap: either c lies on a-b or a lies on b-c, and that
        // vertex is returned.
        if (Turn(a, b, c) == 0 && (Within(a, b, c) || Within(b, c, a)))
            return Within(a, b, c) ? FromGrid(c.x, c.y) : FromGrid(a.x, a.y);
        for (std::size_t j = i + 2; j < n; ++j) {
            // For i = 0, edge n-1 runs from vertex n-1 back to vertex 0, a neighbour sharing
            // vertex 0; for every other i the previous edge has an index below i + 2 and is never
            // visited.
            if (i == 0 && j == n - 1) continue;  // the closing edge shares vertex 0
            if (const auto meeting = Meeting(a, b, at(j), at(j + 1))) return meeting;
        }
    }
    return std::nullopt;
}

CriteriaPolygon CriteriaFormOf(const Ring& ring, std::size_t number) {
    Ring vertices = WithoutRepeats(ring);
    if (vertices.size() < 3) throw InputError(Named(number) + " has fewer than 3 vertices");
    for (const LonLat& vertex : vertices) {
        // The test is written negated so that a NaN also fails it.
        if (!(vertex.lat >= -90.0 && vertex.lat <= 90.0))
            throw InputError(Named(number) + ": latitude " + Degrees(vertex.lat) + " lies beyond +-90");
        if (!(vertex.lon >= -360.0 && vertex.lon <= 360.0))
            throw InputError(Named(number) + ": longitude " + Degrees(vertex.lon) + " lies outside -360..360");
    }
    const auto by_longitude = [](const LonLat& a, const LonLat& b) { return a.lon < b.lon; };
    const double west = std::min_element(vertices.begin(), vertices.end(), by_longitude)->lon;
    double shift = 0.0;
    // The shift depends only on the westernmost vertex: west -200 moves the ring by +360 and west
    // 190 by -360, while a ring drawn from 170 to 190 keeps its longitudes.
    if (west < -180.0) shift = 360.0;
    else if (west >= 180.0) shift = -360.0;
    // The search reads the vertices on the grid its report shows them on; a polygon is put there
    // before anything is judged of it, so that what is judged is what the search reads.
    for (LonLat& vertex : vertices) vertex = {OnGrid(vertex.lon + shift), OnGrid(vertex.lat)};
    // Snapping can bring neighbours together, so repeats are removed again and the count is
    // checked once more.
    vertices = WithoutRepeats(vertices);
    if (vertices.size() < 3)
        throw InputError(Named(number) + " has fewer than 3 distinct vertices on the 0.001-degree grid");
    const auto [west_vertex, east_vertex] = std::minmax_element(vertices.begin(), vertices.end(), by_longitude);
    const double low = west_vertex->lon, high = east_vertex->lon;
    if (high - low > 360.0) throw InputError(Named(number) + " spans more than 360 degrees of longitude");
    CriteriaPolygon polygon;
    // Any longitude past 180 makes the polygon wrapped; one spanning -10 to 190 also reaches west
    // of 0 and is rejected below.
    polygon.wrapped = high > 180.0;
    if (polygon.wrapped && low < 0.0)
        throw InputError(Named(number) + " reaches across both the 0-degree and the 180-degree meridian (from " +
                         Degrees(low) + " to " + Degrees(high) + "); split it at one of them");
    // Splitting comes after classification; for a wrapped polygon with an edge from 0 to 200, a
    // vertex is added at 100.
    polygon.vertices = Densified(vertices);
    // A mismatch here means the search, boxing these vertices, would not reproduce the
    // classification just made.
    if (SearchSeesWrapped(polygon.vertices) != polygon.wrapped)
        throw InputError(Named(number) + " crosses the 180-degree meridian too widely for the search to read it back");
    return polygon;
}

std::vector<std::string> PolyGroupLines(const std::vector<CriteriaPolygon>& polygons) {
    // Each polygon ends with "99 0" and one more "99 0" ends the list, so an empty list gives just
    // "+POLY" and "99 0".
    std::vector<std::string> lines = {"+POLY"};
    for (const CriteriaPolygon& polygon : polygons) {
        for (const LonLat& vertex : polygon.vertices) lines.push_back(Degrees(vertex.lat) + " " + Degrees(vertex.lon));
        lines.push_back("99 0");
    }
    lines.push_back("99 0");
    return lines;
}

// This overload always writes the POLY group, even for no polygons; the overload below leaves it
// out when there are none.
std::vector<std::string> CriteriaFileLines(const CriteriaHead& head, const std::vector<CriteriaPolygon>& polygons) {
    std::vector<std::string> lines = HeadLines(head);
    const auto poly = PolyGroupLines(polygons);
    lines.insert(lines.end(), poly.begin(), poly.end());
    lines.push_back(" END");
    return lines;
}

std::vector<std::string> CriteriaFileLines(const CriteriaHead& head, const CriteriaChoices& choices,
                                           const std::vector<CriteriaPolygon>& polygons) {
    std::vector<std::string> lines = HeadLines(head);
    if (!choices.subset.empty()) {
        lines.push_back("+SUBS");
        lines.push_back(Field(choices.subset, 8, "subset key"));
    }
    if (!choices.data_kind.empty()) {
        lines.push_back(" TYPE");
        lines.push_back(Field(choices.data_kind, 4, "data kind"));
    }
    ListGroup(lines, "SURV", choices.survey_ids, 8, "survey identifier");
    ListGroup(lines, "PROJ", choices.project_words, 12, "project word");
    ListGroup(lines, "PLAT", choices.platform_words, 12, "platform word");
    if (choices.years) {
        lines.push_back("+YEAR");
        // YEAR writes two 4-column integers and DATE two 8-column integers, separated by a blank.
        lines.push_back(fixed::I(choices.years->from, 4) + " " + fixed::I(choices.years->to, 4));
    }
    if (choices.added) {
        lines.push_back("+DATE");
        lines.push_back(fixed::I(choices.added->from, 8) + " " + fixed::I(choices.added->to, 8));
    }
    if (choices.parameters) {
        // "-PARA" asks for all of the chosen parameters, "+PARA" for any one of them.
        lines.push_back(choices.parameters->all ? "-PARA" : "+PARA");
        std::string digits;
        // One digit per position in order, so choosing positions 0 and 2 gives "101000000000".
        for (bool chosen : choices.parameters->chosen) digits.push_back(chosen ? '1' : '0');
        lines.push_back(digits);
    }
    if (!polygons.empty()) {
        const auto poly = PolyGroupLines(polygons);
        lines.insert(lines.end(), poly.begin(), poly.end());
    }
    lines.push_back(" END");
    return lines;
}

}  // namespace criteria_tool
