#pragma once
// The arithmetic of a map in plate carrée: which part of the globe to show, the pixels of the
// frame, the graticule's step and labels, and how much of a legend fits. Longitudes of a view
// that crosses the 180-degree meridian run on beyond 180 (150 to 210), so that a Pacific area is
// one piece; labels show them wrapped (150E to 150W).
#include <cstddef>
#include <string>
#include <vector>

#include "tools/results/selected_tracks.h"

namespace map_tools {

using results_tools::LonLat;

struct View {
    double west = -180.0, east = 180.0;  // east > west; east may exceed 180
    double south = -90.0, north = 90.0;
    bool crosses_date_line() const { return east > 180.0; }
};

// The smallest view that holds every shape, widened by `margin` (a fraction of its spans, at
// least `min_margin_degrees`), within the poles. Each shape is a line or ring in continued
// longitudes (no step longer than 180 degrees); the view covers each shape's span of longitude
// and, among the ways round the globe, leaves out the widest stretch that no shape covers. No
// shapes give the whole globe.
View FitView(const std::vector<std::vector<LonLat>>& shapes, double margin, double min_margin_degrees);

// The multiple of 360 degrees to add to a shape's longitudes so that it lies in the view (its
// first point within west .. west + 360).
double ShiftIntoView(const std::vector<LonLat>& shape, const View& view);

// A view drawn `width` pixels wide. Degrees of longitude are shortened by the cosine of the
// middle latitude, so shapes keep their proportions near that latitude. A view taller than
// max_aspect x width (or flatter than min_aspect x width) is widened east-west (north-south,
// within the poles) around its middle until it fits.
struct Frame {
    View view;
    double width = 0.0, height = 0.0;  // pixels
    double x(double lon) const { return (lon - view.west) / (view.east - view.west) * width; }
    double y(double lat) const { return (view.north - lat) / (view.north - view.south) * height; }
};
Frame FrameOf(View view, double width, double min_aspect, double max_aspect);

// The graticule step in degrees: the smallest of 0.01, 0.02, 0.05, 0.1, 0.2, 0.25, 0.5, 1, 2, 5,
// 10, 15, 30, 45 and 90 that draws at most max_lines lines over a span of `span` degrees.
double GraticuleStep(double span, int max_lines);
// The multiples of `step` from `from` to `to`.
std::vector<double> GraticuleLines(double from, double to, double step);
// Labels of graticule lines, with the decimals the step needs: "20°N", "0°", "65°W", "180°"; a
// continued longitude is shown wrapped (190 is "170°W").
std::string LatitudeLabel(double lat, double step);
std::string LongitudeLabel(double lon, double step);

// How many of `entries` legend entries to show in `rows` rows: all when they fit, else rows - 1
// and a last row "... and N more".
struct LegendRows {
    std::size_t shown = 0;
    std::size_t more = 0;
};
LegendRows FitLegend(std::size_t entries, std::size_t rows);
std::string MoreLabel(std::size_t more);

}  // namespace map_tools
