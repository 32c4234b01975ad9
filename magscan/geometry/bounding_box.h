#pragma once
#include <cstdint>

// A latitude/longitude box that survives the 180-degree meridian. Empty while MaxLat < MinLat.
// Each box keeps its own ExtendBox state (PrevLon and the two crossing flags), so extending one box
// never changes how another grows.
struct BoundingBox {
    float MaxLat = -99.0f;
    float MinLat = 99.0f;
    float West = 0.0f;
    float East = 0.0f;
    bool Wrapped = false;  // West/East and later points lie in 0..360

    float PrevLon = 0.0f;
    bool CrossedZero = false;
    bool CrossedAntimeridian = false;

    bool empty() const { return MaxLat < MinLat; }
    // Empties the box the way a new polygon does: only the latitudes are touched.
    void clear_latitudes() {
        MaxLat = -99.0f;
        MinLat = 99.0f;
    }
};

// ExtendBox: widens the box by one point; PointNumber is the point's position in its sequence
// (1 = first), and only points after the first are compared with the previous one.
void ExtendBox(float Lat, float Lon, BoundingBox& Box, std::int32_t PointNumber);
