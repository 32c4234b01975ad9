#include "magscan/geometry/bounding_box.h"

#include <cmath>
#include <cstdlib>

namespace {

void SpanAllLongitudes(BoundingBox& box) {
    box.West = -180.0f;
    box.East = 180.0f;
    box.Wrapped = false;
}

void StartBox(float lat, float x, BoundingBox& box) {
    box.MaxLat = box.MinLat = lat;
    box.West = box.East = x;
    box.Wrapped = false;
    box.PrevLon = x;
    box.CrossedZero = box.CrossedAntimeridian = false;
}

// Notes a change of sign between the previous longitude and this one; true when the box now
// spans all longitudes.
bool NoteMeridianCrossing(float x, BoundingBox& box) {
    if (box.PrevLon * x >= 0.0f) return false;
    if (std::fabs(x - box.PrevLon) > 180.0f)
        box.CrossedAntimeridian = true;
    else
        box.CrossedZero = true;
    if (!(box.CrossedZero && box.CrossedAntimeridian)) return false;
    SpanAllLongitudes(box);
    return true;
}

// A point more than half the globe away from both edges: the box either spans all longitudes now
// (true) or switches to the 0..360 form, moving `x` with it.
bool HandleFarPoint(float& x, BoundingBox& box) {
    if (box.Wrapped) {
        SpanAllLongitudes(box);
        box.CrossedZero = box.CrossedAntimeridian = true;
        return true;
    }
    if (box.CrossedZero) {
        SpanAllLongitudes(box);
        box.CrossedAntimeridian = true;
        return true;
    }
    box.Wrapped = true;
    box.CrossedAntimeridian = true;
    if (box.West < 0.0f) box.West += 360.0f;
    if (box.East < 0.0f) box.East += 360.0f;
    if (x < 0.0f) x += 360.0f;
    return false;
}

}  // namespace

void ExtendBox(float Lat, float Lon, BoundingBox& Box, std::int32_t PointNumber) {
    float x = Lon;
    if (x > 180.0f) x -= 360.0f;
    if (x == 180.0f && PointNumber >= 2 && Box.PrevLon < 0.0f) x = -180.0f;
    if (Box.empty()) {
        StartBox(Lat, x, Box);
        return;
    }
    if (Lat > Box.MaxLat) Box.MaxLat = Lat;
    if (Lat < Box.MinLat) Box.MinLat = Lat;
    if (Box.CrossedZero && Box.CrossedAntimeridian) return;
    if (PointNumber >= 2 && NoteMeridianCrossing(x, Box)) return;
    if (Box.Wrapped && x < 0.0f) x += 360.0f;
    if (std::fabs(x - Box.West) > 180.0f && std::fabs(x - Box.East) > 180.0f && HandleFarPoint(x, Box)) return;
    if (x < Box.West) Box.West = x;
    if (x > Box.East) Box.East = x;
    if (!Box.Wrapped && Box.West < 0.0f && Box.East > 0.0f) Box.CrossedZero = true;
    Box.PrevLon = x > 180.0f ? x - 360.0f : x;
}
