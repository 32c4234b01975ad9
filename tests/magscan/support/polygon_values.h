#pragma once
// Polygons written as one list of numbers, the way the tests' tables give them: for each polygon its
// signed vertex count, then latitude and longitude per vertex.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "magscan/geometry/area_polygon.h"

inline std::vector<float> Flat(const std::vector<AreaPolygon>& polygons) {
    std::vector<float> values;
    for (const AreaPolygon& polygon : polygons) {
        values.push_back(polygon.count());
        for (const Vertex& vertex : polygon.vertices) values.insert(values.end(), {vertex.lat, vertex.lon});
    }
    return values;
}

inline std::vector<AreaPolygon> Polygons(const std::vector<float>& values) {
    std::vector<AreaPolygon> polygons;
    for (std::size_t k = 0; k < values.size();) {
        const long count = std::lround(values[k]);
        AreaPolygon polygon;
        polygon.wrapped = count < 0;
        for (long v = 0; v < std::labs(count); ++v) polygon.vertices.push_back({values[k + 1 + 2 * v], values[k + 2 + 2 * v]});
        k += 1 + 2 * static_cast<std::size_t>(std::labs(count));
        polygons.push_back(polygon);
    }
    return polygons;
}
