#pragma once
// Tracks and the 180-degree meridian. The inventory keeps longitudes as they were observed, so a
// track across the meridian jumps from about 180 to about -180 (or runs on beyond 180); a track
// between two neighbouring points never spans half the globe.
#include <vector>

#include "tools/results/selected_tracks.h"

namespace results_tools {

// The longitude in -180..180 (180 stays 180, -180 stays -180).
double WrappedLongitude(double lon);

// The track with each longitude continued from the point before it (179, 181, 183 rather than
// 179, -179, -177), so that no step between two points spans more than 180 degrees.
std::vector<LonLat> ContinuedTrack(const std::vector<LonLat>& track);

// The track cut where it crosses the 180-degree meridian, as GeoJSON asks: each part has its
// longitudes in -180..180 and ends (or begins) on the meridian at the latitude where the straight
// step between its two points crosses it. A track that does not cross it is one part. Parts of
// fewer than two distinct points are left out.
std::vector<std::vector<LonLat>> SplitAtDateLine(const std::vector<LonLat>& track);

}  // namespace results_tools
