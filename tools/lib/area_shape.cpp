/*
 * Boxes the vertices with the search's own ExtendBox, numbering them from 1; a wrapped box negates
 * the vertex count and moves negative longitudes up by 360, otherwise longitudes above 180 move
 * down by 360.
 */
#include "tools/lib/area_shape.h"

#include "magscan/geometry/bounding_box.h"

namespace area_tool {

AreaShape ShapeOf(const std::vector<Vertex>& vertices) {
    BoundingBox box;
    std::int32_t point = 0;
    for (const Vertex& vertex : vertices) ExtendBox(vertex.lat, vertex.lon, box, ++point);
    AreaShape shape;
    const auto count = static_cast<std::int32_t>(vertices.size());
    shape.signed_count = box.Wrapped ? -count : count;
    shape.vertices = vertices;
    for (Vertex& vertex : shape.vertices) {
        if (box.Wrapped && vertex.lon < 0.0f) vertex.lon += 360.0f;
        if (!box.Wrapped && vertex.lon > 180.0f) vertex.lon -= 360.0f;
    }
    return shape;
}

}  // namespace area_tool
