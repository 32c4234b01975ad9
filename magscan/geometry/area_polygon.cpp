/*
 * Moves each wrapped polygon's negative longitudes into 0..360 by adding 360.
 */
#include "magscan/geometry/area_polygon.h"

void ShiftWrappedPolygons(std::vector<AreaPolygon>& polygons) {
    for (AreaPolygon& polygon : polygons) {
        if (!polygon.wrapped) continue;
        for (Vertex& vertex : polygon.vertices)
            if (vertex.lon < 0.0f) vertex.lon += 360.0f;
    }
}
