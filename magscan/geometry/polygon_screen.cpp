#include "magscan/geometry/polygon_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "magscan/geometry/point_in_polygon.h"

namespace {

// Edges flatter than this are skipped by the crossing test (0.0005 degree), with room for how
// precisely the test computes the difference.
constexpr float kFlatEdge = 0.001f;
// Computed crossing longitudes stay far closer than this to the edge's own longitudes.
constexpr float kCrossingMargin = 1.0f;

// The point's longitude as the crossing test moves it for a polygon of this signed count.
float TestedLongitude(std::int16_t count, float Lon) {
    if (count > 0 && Lon > 180.0f) return Lon - 360.0f;
    if (count <= 0 && Lon < 0.0f) return Lon + 360.0f;
    return Lon;
}

}  // namespace

PolygonScreen::PolygonScreen(const std::vector<AreaPolygon>& polygons) {
    polygons_.reserve(polygons.size());
    for (const AreaPolygon& polygon : polygons) polygons_.push_back(Envelope(polygon));
}

PolygonScreen::Polygon PolygonScreen::Envelope(const AreaPolygon& area) {
    const Vertex* vertices = area.vertices.data();
    Polygon polygon{area.count(), vertices, INFINITY, -INFINITY, INFINITY, -INFINITY, true};
    const int n = static_cast<int>(area.vertices.size());
    for (int i = 0; i < n; ++i) {
        const float lat = vertices[i].lat;
        const float lon = vertices[i].lon;
        polygon.min_lat = std::min(polygon.min_lat, lat);
        polygon.max_lat = std::max(polygon.max_lat, lat);
        polygon.min_lon = std::min(polygon.min_lon, lon);
        polygon.max_lon = std::max(polygon.max_lon, lon);
        const float next_lat = vertices[(i + 1) % n].lat;
        const float rise = std::fabs(lat - next_lat);
        if (rise != 0.0f && rise <= kFlatEdge) polygon.even_crossings = false;
    }
    return polygon;
}

bool PolygonScreen::Holds(const Polygon& polygon, float Lat, float Lon) {
    if (!(Lat > polygon.min_lat && Lat <= polygon.max_lat)) return false;
    const float x = TestedLongitude(polygon.count, Lon);
    if (x < polygon.min_lon - kCrossingMargin) return false;
    if (polygon.even_crossings && x > polygon.max_lon + kCrossingMargin) return false;
    return PointInPolygon(polygon.count, polygon.vertices, Lat, Lon);
}

bool PolygonScreen::holds(float Lat, float Lon) const {
    for (const Polygon& polygon : polygons_)
        if (Holds(polygon, Lat, Lon)) return true;
    return false;
}
