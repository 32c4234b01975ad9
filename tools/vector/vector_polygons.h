#pragma once
// Polygons of any vector file GDAL/OGR reads (GeoJSON, Shapefile, GeoPackage, KML, ...) as outer
// rings in WGS84 degrees, and their simplification to a number of vertices.
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "tools/lib/criteria_text.h"

namespace vector_tools {

struct ReadOptions {
    std::string layer;        // only this layer; every layer when empty
    bool drop_holes = false;  // leave holes out (reported) instead of refusing them
};

// The outer rings of the polygons and multipolygons of every feature, in file order, reprojected
// to WGS84 when the layer has another coordinate reference system (a layer without one is taken
// as WGS84). The parts of one feature that were split at the 180-degree meridian, as GeoJSON
// asks, are joined again into one ring with longitudes beyond 180. Other geometries are reported
// on `notes` and left out. Throws builder::InputError when the file cannot be read, holds no
// polygon, or holds a polygon with holes (unless drop_holes).
std::vector<criteria_tool::Ring> ReadPolygonRings(const std::string& path, const ReadOptions& options,
                                                  std::ostream& notes);

// A ring and where it comes from ("layer NAME, feature FID"), for messages.
struct SourceRing {
    criteria_tool::Ring ring;
    std::string source;
};
// The same rings with their sources.
std::vector<SourceRing> ReadSourceRings(const std::string& path, const ReadOptions& options, std::ostream& notes);

struct Simplification {
    criteria_tool::Ring ring;
    double tolerance = 0.0;  // degrees: no vertex left out lies farther from the simplified ring
};

// The ring simplified (keeping it a valid polygon) with the smallest tolerance found that leaves
// at most max_vertices vertices. A ring of many more vertices is first simplified once with a
// small tolerance and the search goes on with that ring; the tolerance reported covers both.
// Throws builder::InputError when no tolerance does.
Simplification SimplifyToFit(const criteria_tool::Ring& ring, std::size_t max_vertices);

// The rings in the form of criteria polygons, numbered from 1; a ring with more vertices than a
// criteria polygon holds is simplified to fit, and the tolerance used is reported on `notes`.
// Throws builder::InputError for more polygons than a criteria file holds and for a ring that
// cannot be put into the form or simplified enough.
std::vector<criteria_tool::CriteriaPolygon> CriteriaPolygons(const std::vector<criteria_tool::Ring>& rings,
                                                             std::ostream& notes);

struct ConvertOptions {
    bool make_valid = false;  // repair a polygon that crosses itself instead of refusing it
};

// As above, for rings with their sources. Each polygon is checked as written (on the 0.001-degree
// grid, after simplification): one that crosses itself is refused, naming its source and the
// place, unless options.make_valid repairs it (with GEOS), which may give several polygons; what
// changed is reported on `notes`, as is, for every polygon, the largest distance between the
// outline written and the one drawn.
std::vector<criteria_tool::CriteriaPolygon> CriteriaPolygons(const std::vector<SourceRing>& rings,
                                                             const ConvertOptions& options, std::ostream& notes);

}  // namespace vector_tools
