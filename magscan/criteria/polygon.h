#pragma once
// Polygon geometry: bounding boxes across the 180-degree meridian, WMO 10-degree squares and the
// crossing-number point-in-polygon test.
#include <cstdint>
#include <vector>

#include "magscan/criteria/bounding_box.h"

struct Run;

// Widens the box by one point; point_number is the point's position in its sequence (1 = first).
void ExtendBox(float Lat, float Lon, BoundingBox& Box, std::int32_t PointNumber);

// The WMO 10-degree square code of the square whose south-west corner is (lat, lon), both
// multiples of 10.
std::int16_t SquareCode(int lat, int lon);

// Appends every square the box covers that is not yet in `codes`.
void ListTenDegreeSquares(const BoundingBox& Box, std::vector<std::int16_t>& codes);

// Adds 360 to every negative longitude of every polygon whose count is negative.
void ShiftWrappedPolygons(std::int16_t PolygonCount, std::vector<float>& PolygonPoints);

// Crossing-number test of one point against `VertexCount` (lat, lon) pairs starting at `vertices`;
// a negative count marks a wrapped polygon. Allocates nothing.
bool PointInPolygon(std::int16_t VertexCount, const float* vertices, float Lat, float Lon);

// Reads the polygon lines after a POLY group line from run.criteria_file, writes their report
// lines and fills PolygonCount, PolygonPoints, SquareCodes and AreaBox of run.criteria. A vertex
// off the globe, or a polygon the results file could not record, ends the run with an error.
void ReadCriteriaPolygons(Run& run);
