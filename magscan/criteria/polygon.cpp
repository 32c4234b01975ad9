#include "magscan/criteria/polygon.h"

#include <algorithm>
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

// Box edges widened outward to multiples of 10 degrees, with 0.01 degree of tolerance: the north
// and east edges round up, the south and west edges round down.
int UpperEdge(double degrees) {
    const double tens = degrees / 10;
    return 10 * static_cast<int>(tens >= 0 ? std::trunc(tens + 0.999) : std::trunc(tens - 0.001));
}
int LowerEdge(double degrees) {
    const double tens = degrees / 10;
    return 10 * static_cast<int>(tens >= 0 ? std::trunc(tens + 0.001) : std::trunc(tens - 0.999));
}

// Keeps garbage coordinates (from files not checked by their reader) from overflowing the edges.
double Bounded(float degrees, double limit) {
    if (!std::isfinite(degrees)) return 0.0;
    return std::clamp(static_cast<double>(degrees), -limit, limit);
}

// A column longitude in -180..170: the column east of the 180-degree meridian is -180.
int WestColumn(int lon) { return ((lon + 180) % 360 + 360) % 360 - 180; }

// An east edge in -170..180: an edge on the 180-degree meridian is 180 whichever side it came from.
int EastEdge(int lon) {
    const int folded = WestColumn(lon);
    return folded == -180 ? 180 : folded;
}

void AddSquare(std::int16_t code, std::vector<std::int16_t>& codes) {
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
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

std::int16_t SquareCode(int lat, int lon) {
    int code;
    if (lat >= 0 && lon >= 0)
        code = 1000 + 10 * lat + lon / 10;
    else if (lat < 0 && lon >= 0)
        code = 2900 - 10 * lat + lon / 10;
    else if (lat < 0)
        code = 4900 - 10 * lat - (lon + 10) / 10;
    else
        code = 7000 + 10 * lat - (lon + 10) / 10;
    return static_cast<std::int16_t>(code);
}

// Columns run from the west edge eastward and across the 180-degree meridian until they meet the
// east edge. A west edge of 180 is taken as the column east of the meridian (-180) and an east
// edge of -180 as the meridian reached from the west (180), so both edges lie within one turn of
// the globe and the walk ends within 36 columns; a box lying on the meridian itself then has equal
// edges and, like every such box, goes once around the globe. Bands stay within -90..90, so no
// more than the globe's 648 squares are ever listed.
void ListTenDegreeSquares(const BoundingBox& Box, std::vector<std::int16_t>& codes) {
    if (Box.empty()) return;
    const int north = std::min(UpperEdge(Bounded(Box.MaxLat, 90.0)), 90);
    const int south = std::max(LowerEdge(Bounded(Box.MinLat, 90.0)), -90);
    if (south >= north) return;
    const int west = WestColumn(LowerEdge(Bounded(Box.West, 720.0)));
    const int east = EastEdge(UpperEdge(Bounded(Box.East, 720.0)));
    for (int lon = west;;) {
        for (int lat = south; lat < north; lat += 10) AddSquare(SquareCode(lat, lon), codes);
        lon += 10;
        if (lon == east) break;
        if (lon == 180) lon = -180;
    }
}

void ShiftWrappedPolygons(std::int16_t PolygonCount, std::vector<float>& PolygonPoints) {
    std::size_t slot = 0;
    for (int polygon = 0; polygon < PolygonCount && slot < PolygonPoints.size(); ++polygon) {
        const long count = std::lround(PolygonPoints[slot]);
        const std::size_t vertices = static_cast<std::size_t>(std::labs(count));
        const std::size_t first = slot + 1;
        slot = first + 2 * vertices;
        if (count > 0) continue;
        const std::size_t end = std::min(slot, PolygonPoints.size());
        for (std::size_t lon = first + 1; lon < end; lon += 2)
            if (PolygonPoints[lon] < 0.0f) PolygonPoints[lon] += 360.0f;
    }
}

bool PointInPolygon(std::int16_t VertexCount, const float* vertices, float Lat, float Lon) {
    float x = Lon;
    if (VertexCount > 0 && x > 180.0f) x -= 360.0f;
    if (VertexCount <= 0 && x < 0.0f) x += 360.0f;
    const int n = std::abs(static_cast<int>(VertexCount));
    if (n == 0) return false;
    bool inside = false;
    // Edges from the previous vertex to this one, the closing edge first; their order does not
    // change the parity of the count.
    const float* previous = vertices + 2 * (n - 1);
    for (const float* current = vertices; current != vertices + 2 * n; previous = current, current += 2) {
        const float lat_a = previous[0], lat_b = current[0];
        if (std::fabs(static_cast<double>(lat_a) - lat_b) <= 0.0005) continue;
        const float* lo = lat_a < lat_b ? previous : current;
        const float* hi = lat_a < lat_b ? current : previous;
        if (!(lo[0] < Lat && Lat <= hi[0])) continue;
        double crossing = hi[1];
        if (hi[1] != lo[1]) {
            const double slope = (static_cast<double>(hi[0]) - lo[0]) / (static_cast<double>(hi[1]) - lo[1]);
            crossing = lo[1] + (static_cast<double>(Lat) - lo[0]) / slope;
        }
        if (crossing < x) inside = !inside;
    }
    return inside;
}
