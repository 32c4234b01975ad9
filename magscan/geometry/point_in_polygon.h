#pragma once
// The crossing-number test of one point against one polygon.
#include <cmath>
#include <cstdint>

#include "magscan/geometry/area_polygon.h"

// True when (Lat, Lon) lies inside the polygon of |VertexCount| vertices starting at `Vertices`;
// a count of 0 or less marks a wrapped polygon, against which the point's longitude is taken in
// 0..360 (in -180..180 against any other). Works on the vertices in place and allocates nothing.
bool PointInPolygon(std::int16_t VertexCount, const Vertex* Vertices, float Lat, float Lon);

inline bool PointInPolygon(const AreaPolygon& polygon, float Lat, float Lon) {
    return PointInPolygon(polygon.count(), polygon.vertices.data(), Lat, Lon);
}

// The pieces of the test's arithmetic, shared with the banded index (banded_polygon.h) so that both
// compute every crossing the same way.

// The point's longitude as the test takes it against a polygon of this signed count.
inline float TestedLongitude(std::int16_t count, float Lon) {
    if (count > 0 && Lon > 180.0f) return Lon - 360.0f;
    if (count <= 0 && Lon < 0.0f) return Lon + 360.0f;
    return Lon;
}

// An edge whose ends differ this little in latitude is skipped: no latitude counts it.
inline bool TooFlatToCross(float lat_a, float lat_b) {
    return std::fabs(static_cast<double>(lat_a) - lat_b) <= 0.0005;
}

// Degrees of latitude per degree of longitude along an edge from its lower end `lo` to its upper end
// `hi`, which differ in longitude.
inline double EdgeSlope(const Vertex& lo, const Vertex& hi) {
    return (static_cast<double>(hi.lat) - lo.lat) / (static_cast<double>(hi.lon) - lo.lon);
}

// Where the edge from its lower end (lo_lat, lo_lon) with this slope crosses the latitude Lat. An
// infinite slope (an edge along a meridian) gives lo_lon itself.
inline double CrossingLongitude(float lo_lat, float lo_lon, double slope, float Lat) {
    return lo_lon + (static_cast<double>(Lat) - lo_lat) / slope;
}
