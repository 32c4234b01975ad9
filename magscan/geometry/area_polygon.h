#pragma once
// AreaPolygon: one polygon of a search on the globe, as a criteria file, an area definition or a
// results file gives it. Its vertices are listed once each (the closing edge from the last vertex
// to the first is implied), latitude and longitude in single-precision degrees. A wrapped polygon
// crosses the 180-degree meridian: its longitudes lie in 0..360 and its signed vertex count, as
// the files write it, is negative.
#include <cstddef>
#include <cstdint>
#include <vector>

struct Vertex {
    float lat = 0.0f;
    float lon = 0.0f;
};

struct AreaPolygon {
    // The results file writes the signed count in three columns, so that a later search can read
    // it: at most 999 vertices, and 99 for a wrapped polygon (down to -99).
    static constexpr std::size_t kMaxVertices = 999;
    static constexpr std::size_t kMaxWrappedVertices = 99;

    std::vector<Vertex> vertices;
    bool wrapped = false;

    // The signed vertex count: negative for a wrapped polygon.
    std::int16_t count() const {
        const auto n = static_cast<std::int16_t>(vertices.size());
        return wrapped ? static_cast<std::int16_t>(-n) : n;
    }
};

// Adds 360 to every negative longitude of every wrapped polygon, so that all its longitudes lie in
// 0..360.
void ShiftWrappedPolygons(std::vector<AreaPolygon>& polygons);
