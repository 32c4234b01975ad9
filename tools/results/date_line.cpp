/*
 * Converts tracks between observed longitudes, continued longitudes and GeoJSON-style pieces
 * within -180 .. 180. SplitAtDateLine first continues the track, then walks it in turns of the
 * globe, cutting wherever a step changes turn. Append and Close keep the pieces free of repeated
 * points and drop pieces too short to draw.
 */
#include "tools/results/date_line.h"

#include <cmath>

namespace results_tools {

namespace {

bool SamePoint(const LonLat& a, const LonLat& b) { return a.lon == b.lon && a.lat == b.lat; }

void Append(std::vector<LonLat>& part, const LonLat& point) {
    // Only consecutive exact repeats are dropped. This removes the duplicate that arises when a
    // cut falls exactly on a point lying on the meridian.
    if (part.empty() || !SamePoint(part.back(), point)) part.push_back(point);
}

void Close(std::vector<LonLat>& part, std::vector<std::vector<LonLat>>& parts) {
    // The vector is cleared after the move because a moved-from vector's contents are unspecified.
    if (part.size() >= 2) parts.push_back(std::move(part));
    part.clear();
}

}  // namespace

double WrappedLongitude(double lon) {
    // Values already in range come back unchanged, which keeps 180 distinct from -180. Outside the
    // range, 190 gives -170, -190 gives 170 and 540 gives -180.
    if (lon >= -180.0 && lon <= 180.0) return lon;
    const double wrapped = std::fmod(lon + 180.0, 360.0);
    return (wrapped < 0.0 ? wrapped + 360.0 : wrapped) - 180.0;
}

std::vector<LonLat> ContinuedTrack(const std::vector<LonLat>& track) {
    std::vector<LonLat> continued;
    continued.reserve(track.size());
    for (const LonLat& point : track) {
        LonLat next = point;
        if (!continued.empty()) {
            const double previous = continued.back().lon;
            // The step is the wrapped difference, so 179 followed by -179 is a step of 2 and gives
            // the longitude 181.
            next.lon = previous + (WrappedLongitude(point.lon - previous));
            if (next.lon - previous == -180.0) next.lon += 360.0;  // half the globe: keep going east
        } else {
            next.lon = WrappedLongitude(point.lon);
        }
        continued.push_back(next);
    }
    return continued;
}

std::vector<std::vector<LonLat>> SplitAtDateLine(const std::vector<LonLat>& track) {
    std::vector<std::vector<LonLat>> parts;
    std::vector<LonLat> part;
    const std::vector<LonLat> continued = ContinuedTrack(track);
    for (std::size_t i = 0; i < continued.size(); ++i) {
        const LonLat& here = continued[i];
        // Which copy of the globe the point lies on: 0 for -180..180, 1 for 180..540, ...
        const double turn = std::floor((here.lon + 180.0) / 360.0);
        if (i > 0) {
            const LonLat& before = continued[i - 1];
            const double turn_before = std::floor((before.lon + 180.0) / 360.0);
            if (turn != turn_before) {
                // The step crosses the meridian at 180 + 360 x the lower turn.
                const double meridian = 180.0 + 360.0 * std::min(turn, turn_before);
                // A continued step spans at most 180 degrees, so it changes turn by one and
                // crosses one meridian. Example: 179 at 10N to 181 at 12N gives t = 0.5 and a cut
                // at latitude 11, ending one part at 180 and starting the next at -180.
                const double t = (meridian - before.lon) / (here.lon - before.lon);
                const double lat = before.lat + t * (here.lat - before.lat);
                const bool eastwards = here.lon > before.lon;
                Append(part, {eastwards ? 180.0 : -180.0, lat});
                Close(part, parts);
                Append(part, {eastwards ? -180.0 : 180.0, lat});
            }
        }
        // A point exactly on 180 has turn 1 and is written as -180.
        Append(part, {here.lon - 360.0 * turn, here.lat});
    }
    Close(part, parts);
    return parts;
}

}  // namespace results_tools
