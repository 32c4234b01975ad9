#include "magscan/geometry/ten_degree_squares.h"

#include <algorithm>
#include <cmath>

namespace {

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
