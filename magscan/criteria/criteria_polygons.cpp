#include "magscan/criteria/criteria_polygons.h"

#include <cmath>
#include <string>
#include <string_view>

#include "magscan/format/fixed_columns.h"
#include "magscan/geometry/area_polygon.h"
#include "magscan/geometry/bounding_box.h"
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
// number is an error. Anything after the second number is ignored.
int TakeNumbers(CriteriaInput& in, std::string_view line, double (&values)[2], int count) {
    std::size_t pos = 0;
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

// The next pair, starting on a new line and going on over lines until two numbers are read.
Pair ReadPair(CriteriaInput& in) {
    double values[2] = {0.0, 0.0};
    int count = 0;
    while (count < 2) count = TakeNumbers(in, in.next_line(), values, count);
    return {static_cast<float>(values[0]), static_cast<float>(values[1])};
}

bool IsEndPair(const Pair& pair) { return pair.lat > kEndPairLatitude; }

void CheckVertex(CriteriaInput& in, const Pair& pair) {
    if (const auto problem = VertexOffTheGlobe(pair.lat, pair.lon)) in.fail("polygon " + *problem);
}

// Reads one polygon's vertices into `vertices` (none for the empty polygon that ends the list).
void ReadOnePolygon(CriteriaInput& in, CriteriaSet& criteria, BoundingBox& polygon_box, std::vector<Vertex>& read) {
    polygon_box.clear_latitudes();
    int vertices = 0;
    for (Pair pair = ReadPair(in); !IsEndPair(pair); pair = ReadPair(in)) {
        CheckVertex(in, pair);
        if (++vertices > kMaxVertices)
            in.fail("polygon " + std::to_string(criteria.PolygonCount() + 1) + " has more than " +
                    std::to_string(kMaxVertices) + " vertices");
        read.push_back({pair.lat, pair.lon});
        ExtendBox(pair.lat, pair.lon, polygon_box, vertices);
        ExtendBox(pair.lat, pair.lon, criteria.AreaBox, vertices);
    }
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
