#include "magscan/criteria/criteria_polygons.h"

#include <cmath>
#include <string>
#include <string_view>

#include "magscan/format/fixed_columns.h"
#include "magscan/format/fixed_format.h"
#include "magscan/geometry/area_polygon.h"
#include "magscan/geometry/bounding_box.h"
#include "magscan/geometry/point_in_polygon.h"
#include "magscan/geometry/ten_degree_squares.h"
#include "magscan/geometry/vertex_bounds.h"

namespace {

constexpr float kEndPairLatitude = 98.0f;
// The polygon count of the results-file header is written in three columns, as each polygon's
// signed vertex count is (AreaPolygon::kMaxVertices).
constexpr int kMaxVertices = static_cast<int>(AreaPolygon::kMaxVertices);
constexpr std::size_t kMaxWrappedVertices = AreaPolygon::kMaxWrappedVertices;
constexpr int kMaxPolygons = 999;

struct Pair {
    float lat = 0.0f;
    float lon = 0.0f;
};

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// Takes numbers from the line into values[count..1] and returns the new count; a token that is no
// number is an error. Anything after the second number is ignored; `pos` ends where reading stopped.
int TakeNumbers(CriteriaInput& in, std::string_view line, double (&values)[2], int count, std::size_t& pos) {
    pos = 0;
    while (count < 2) {
        while (pos < line.size() && IsSeparator(line[pos])) ++pos;
        if (pos == line.size()) break;
        std::size_t end = pos;
        while (end < line.size() && !IsSeparator(line[end])) ++end;
        const std::string_view token = line.substr(pos, end - pos);
        const auto value = read_fixed_point_field(token, 0);
        if (!value) {
            std::string what = "polygon value '";
            what.append(token);
            what.append("' is no number");
            in.fail(what);
        }
        values[count++] = *value;
        pos = end;
    }
    return count;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Decimal(double value, int decimals) {
    const std::string field = fixed::F(value, 16, decimals);
    return field.substr(field.find_first_not_of(' '));
}

// "54,5 -2,0" reads as 54 and 5, the rest ignored: more text after the second number, and a comma
// between two digits, look like numbers written with decimal commas.
void WarnOfDecimalCommas(CriteriaInput& in, std::string_view line, std::size_t stop, const double (&values)[2]) {
    if (line.find_first_not_of(" ,\t", stop) == std::string_view::npos) return;
    bool digit_comma_digit = false;
    for (std::size_t i = 1; i + 1 < line.size(); ++i)
        if (line[i] == ',' && IsDigit(line[i - 1]) && IsDigit(line[i + 1])) digit_comma_digit = true;
    if (!digit_comma_digit) return;
    std::string warning = "polygon line '";
    warning.append(line);
    in.warn(warning + "' reads as latitude " + Decimal(values[0], 3) + ", longitude " +
            Decimal(values[1], 3) + ", the rest ignored: are these decimal commas? Write decimal points");
}

// The next pair, starting on a new line and going on over lines until two numbers are read.
Pair ReadPair(CriteriaInput& in) {
    double values[2] = {0.0, 0.0};
    int count = 0;
    std::string line;
    std::size_t stop = 0;
    while (count < 2) {
        line = in.next_line();
        count = TakeNumbers(in, line, values, count, stop);
    }
    WarnOfDecimalCommas(in, line, stop, values);
    return {static_cast<float>(values[0]), static_cast<float>(values[1])};
}

bool IsEndPair(const Pair& pair) { return pair.lat > kEndPairLatitude; }

void CheckVertex(CriteriaInput& in, const Pair& pair) {
    if (const auto problem = VertexOffTheGlobe(pair.lat, pair.lon)) in.fail("polygon " + *problem);
}

std::string Shown(const Vertex& vertex) {
    return Decimal(vertex.lat, 4) + " " + Decimal(vertex.lon, 4);
}

// A polygon the search reads, but not as it was surely meant: fewer than 3 vertices enclose no
// area; an edge whose ends differ in latitude by 0.0005 degree or less, but not 0, is skipped by
// the point test, which then counts points at latitudes between its ends as if it were absent.
void WarnOfOddPolygon(CriteriaInput& in, int number, const std::vector<Vertex>& read, const std::vector<std::size_t>& lines) {
    const std::string name = "polygon " + std::to_string(number);
    if (read.size() < 3)
        in.warn(name + " has only " + std::to_string(read.size()) + (read.size() == 1 ? " vertex" : " vertices") +
                ": it encloses no area and selects nothing");
    for (std::size_t i = 0; i < read.size(); ++i) {
        const Vertex& a = read[i];
        const Vertex& b = read[(i + 1) % read.size()];
        if (a.lat == b.lat || !TooFlatToCross(a.lat, b.lat)) continue;
        in.warn(lines[i], name + ": the edge from " + Shown(a) + " to " + Shown(b) +
                              " rises 0.0005 degree or less: the point test skips it, so points at latitudes "
                              "between its ends count as if it were absent; round the vertices to 3 decimals");
    }
}

// Reads one polygon's vertices into `vertices` (none for the empty polygon that ends the list).
void ReadOnePolygon(CriteriaInput& in, CriteriaSet& criteria, BoundingBox& polygon_box, std::vector<Vertex>& read) {
    polygon_box.clear_latitudes();
    int vertices = 0;
    std::vector<std::size_t> lines;  // of the vertices
    for (Pair pair = ReadPair(in); !IsEndPair(pair); pair = ReadPair(in)) {
        CheckVertex(in, pair);
        if (++vertices > kMaxVertices)
            in.fail("polygon " + std::to_string(criteria.PolygonCount() + 1) + " has more than " +
                    std::to_string(kMaxVertices) + " vertices");
        read.push_back({pair.lat, pair.lon});
        lines.push_back(in.line_number());
        ExtendBox(pair.lat, pair.lon, polygon_box, vertices);
        ExtendBox(pair.lat, pair.lon, criteria.AreaBox, vertices);
    }
    if (!read.empty()) WarnOfOddPolygon(in, criteria.PolygonCount() + 1, read, lines);
}

}  // namespace

void ReadCriteriaPolygons(CriteriaInput& in, CriteriaSet& criteria, CriteriaGroup& group) {
    criteria.Polygons.clear();
    BoundingBox polygon_box;
    while (true) {
        // The report shows every polygon begun, with its longitudes as read.
        const std::vector<Vertex>& vertices = group.polygons.emplace_back();
        ReadOnePolygon(in, criteria, polygon_box, group.polygons.back());
        if (vertices.empty()) break;
        if (criteria.PolygonCount() == kMaxPolygons)
            in.fail("more than " + std::to_string(kMaxPolygons) + " polygons");
        if (polygon_box.Wrapped && vertices.size() > kMaxWrappedVertices)
            in.fail("polygon " + std::to_string(criteria.PolygonCount() + 1) +
                    " crosses the 180-degree meridian and has more than " + std::to_string(kMaxWrappedVertices) +
                    " vertices");
        criteria.Polygons.push_back({vertices, polygon_box.Wrapped});
        ListTenDegreeSquares(polygon_box, criteria.SquareCodes);
    }
    ShiftWrappedPolygons(criteria.Polygons);
}
