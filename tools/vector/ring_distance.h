#pragma once
// How far apart two outlines lie: the largest distance from a vertex of either ring to the other
// ring's edges, in degrees of longitude and latitude taken as a plane (the measure of the
// simplification tolerance). Rings of any size: each ring's edges are kept in a grid of cells, so
// that a vertex looks only at the edges near it.
#include "tools/lib/criteria_text.h"

namespace vector_tools {

// The largest distance between the outlines of `a` and `b` (closed rings; the first vertex is not
// repeated), as far as their vertices show it.
double RingDistance(const criteria_tool::Ring& a, const criteria_tool::Ring& b);
// The largest distance from a vertex of `from` to the edges of `to`: how far a piece of a ring
// lies from the whole.
double DistanceFrom(const criteria_tool::Ring& from, const criteria_tool::Ring& to);

}  // namespace vector_tools
