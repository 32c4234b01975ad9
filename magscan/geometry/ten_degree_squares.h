#pragma once
// The WMO 10-degree squares that a bounding box covers: the cheap first test of a survey against
// the search area.
#include <cstdint>
#include <vector>

#include "magscan/geometry/bounding_box.h"

// The code of the square whose south-west corner is (lat, lon), both multiples of 10: the quadrant
// (1, 3, 5, 7), the tens of degrees of latitude from the equator, and the tens of degrees of
// longitude from the 0-degree meridian.
std::int16_t SquareCode(int lat, int lon);

// Appends every square the box covers that is not yet in `codes`.
void ListTenDegreeSquares(const BoundingBox& Box, std::vector<std::int16_t>& codes);
