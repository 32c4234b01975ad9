#pragma once
// The criteria polygons viewed in place, each with an envelope that settles most track points
// without the crossing-number test. The envelope answers only where the test itself cannot say
// "inside": outside the polygon's latitude band no edge counts, west of every vertex no crossing
// lies left of the point, and east of every vertex all crossings do, which is an even number
// unless an edge too flat for the test (but not level) spans the point's latitude.
#include <cstdint>
#include <vector>

#include "magscan/geometry/area_polygon.h"

class PolygonScreen {
public:
    // Views the polygons in place: they must outlive the screen.
    explicit PolygonScreen(const std::vector<AreaPolygon>& polygons);

    // Whether the point lies inside any polygon; the polygons are tried in their stored order.
    bool holds(float Lat, float Lon) const;
    int polygon_count() const { return static_cast<int>(polygons_.size()); }

private:
    struct Polygon {
        std::int16_t count;
        const Vertex* vertices;
        float min_lat, max_lat, min_lon, max_lon;
        bool even_crossings;
    };
    static Polygon Envelope(const AreaPolygon& polygon);
    static bool Holds(const Polygon& polygon, float Lat, float Lon);

    std::vector<Polygon> polygons_;
};
