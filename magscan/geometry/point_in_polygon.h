#pragma once
// The crossing-number test of one point against one polygon.
#include <cstdint>

#include "magscan/geometry/area_polygon.h"

// True when (Lat, Lon) lies inside the polygon of |VertexCount| vertices starting at `Vertices`;
// a count of 0 or less marks a wrapped polygon, against which the point's longitude is taken in
// 0..360 (in -180..180 against any other). Works on the vertices in place and allocates nothing.
bool PointInPolygon(std::int16_t VertexCount, const Vertex* Vertices, float Lat, float Lon);

inline bool PointInPolygon(const AreaPolygon& polygon, float Lat, float Lon) {
    return PointInPolygon(polygon.count(), polygon.vertices.data(), Lat, Lon);
}
