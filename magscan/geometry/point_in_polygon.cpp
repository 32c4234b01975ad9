#include "magscan/geometry/point_in_polygon.h"

#include <cstdlib>

bool PointInPolygon(std::int16_t VertexCount, const Vertex* Vertices, float Lat, float Lon) {
    const float x = TestedLongitude(VertexCount, Lon);
    const int n = std::abs(static_cast<int>(VertexCount));
    if (n == 0) return false;
    bool inside = false;
    // Edges from the previous vertex to this one, the closing edge first; their order does not
    // change the parity of the count. Crossings are counted, not listed, so no number of them is
    // too many.
    const Vertex* previous = Vertices + (n - 1);
    for (const Vertex* current = Vertices; current != Vertices + n; previous = current, ++current) {
        if (TooFlatToCross(previous->lat, current->lat)) continue;
        const Vertex& lo = previous->lat < current->lat ? *previous : *current;
        const Vertex& hi = previous->lat < current->lat ? *current : *previous;
        if (!(lo.lat < Lat && Lat <= hi.lat)) continue;
        double crossing = hi.lon;
        if (hi.lon != lo.lon) crossing = CrossingLongitude(lo.lat, lo.lon, EdgeSlope(lo, hi), Lat);
        if (crossing < x) inside = !inside;
    }
    return inside;
}
