#pragma once
// A map of a search drawn with cairo: the criteria polygons, the selected tracks each in its own
// colour with a legend of survey identifiers, a graticule with labelled degrees and an optional
// basemap in grey under everything, written as PNG or SVG.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "magscan/geometry/area_polygon.h"
#include "tools/map/map_view.h"

namespace map_tools {

struct Colour {
    double red = 0.0, green = 0.0, blue = 0.0;
};
// The outline of the criteria polygons; no track gets this colour, nor the grey of the basemap.
inline constexpr Colour kPolygonColour = {0.8, 0.0, 0.0};
// The colour of the track with this index in the legend. The first ten are far apart; the rest go
// round the colour wheel.
Colour TrackColour(std::size_t index);

struct MapTrack {
    std::string label;          // the legend text
    std::vector<LonLat> points;  // longitudes as the inventory holds them
    std::vector<std::size_t> line_starts;  // where in `points` a flight line begins after the first
};

struct MapContent {
    std::string title;
    std::vector<AreaPolygon> polygons;  // as a criteria file gives them (0..360 across the meridian)
    std::vector<MapTrack> tracks;
    std::vector<std::vector<LonLat>> basemap;  // lines in -180..180
};

enum class PictureFormat { Png, Svg };
// The format an output file's extension names (.png or .svg), or none.
std::optional<PictureFormat> PictureFormatOf(const std::string& path);

// Draws the map `width` pixels wide (its height follows the area shown) and writes it to `path`.
// An SVG also holds the title and the legend as text (its title and description). Throws
// builder::InputError naming the file when it cannot be drawn or written.
void DrawSearchMap(const MapContent& content, int width, PictureFormat format, const std::string& path);

}  // namespace map_tools
