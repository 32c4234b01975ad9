/*
 * Works out which stretch of the globe a map shows and how it maps to pixels. CoveredArcs reduces
 * the shapes to merged longitude arcs, CoveredLongitudes picks the widest uncovered gap to leave
 * out, and FitView adds margins and latitudes to give a View whose east may run past 180. FrameOf
 * then sets the pixel height from the cosine-shortened spans, widening a view that is too tall or
 * too flat, and ShiftIntoView moves each shape by whole turns into that view. The graticule and
 * legend helpers take only spans, steps and counts.
 */
#include "tools/map/map_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <tuple>

#include "tools/results/date_line.h"

namespace map_tools {

namespace {

// An arc is kept as a western start and an eastward length, so an arc across the meridian (start
// 170, length 20) ends at 190 rather than wrapping.
struct Arc {
    double start = 0.0;   // -180 .. 180
    double length = 0.0;  // degrees eastwards
    double end() const { return start + length; }
};

// The arcs of longitude the shapes cover, joined where they meet, in order of their starts.
std::vector<Arc> CoveredArcs(const std::vector<std::vector<LonLat>>& shapes) {
    std::vector<Arc> arcs;
    for (const auto& shape : shapes) {
        if (shape.empty()) continue;
        const auto [low, high] = std::minmax_element(shape.begin(), shape.end(),
                                                     [](const LonLat& a, const LonLat& b) { return a.lon < b.lon; });
        // Each shape's arc begins at its wrapped western point. A start of exactly 180 becomes
        // -180, so every start lies in -180 up to but not including 180. Lengths are capped at 360
        // for a shape that circles the globe.
        const double start = results_tools::WrappedLongitude(low->lon);
        arcs.push_back({start == 180.0 ? -180.0 : start, std::min(360.0, high->lon - low->lon)});
    }
    std::sort(arcs.begin(), arcs.end(), [](const Arc& a, const Arc& b) { return a.start < b.start; });
    std::vector<Arc> joined;
    // Sorting by start lets one pass merge the arcs: an arc beginning at or before the end of the
    // last joined arc extends it, keeping the farther end. Arcs that wrap past 180 onto the first
    // arcs are not merged here; CoveredLongitudes allows for them.
    for (const Arc& arc : arcs) {
        if (!joined.empty() && arc.start <= joined.back().end())
            joined.back().length = std::max(joined.back().length, arc.end() - joined.back().start);
        else
            joined.push_back(arc);
    }
    return joined;
}

// The covered longitudes west .. east, leaving out the widest gap between the arcs. Of gaps equally
// wide, the one that holds the 180-degree meridian is left out, so the view does not cross it.
std::pair<double, double> CoveredLongitudes(const std::vector<Arc>& arcs) {
    const Arc& first = arcs.front();
    const Arc& last = arcs.back();
    double widest = first.start + 360.0 - last.end();  // the gap across the meridian
    double west = first.start;
    // If the last arc ends at 190, its reach is -170, so an arc starting at -175 has no gap before
    // it.
    const double reach_beyond = last.end() - 360.0;  // what the last arc covers past the meridian
    for (std::size_t i = 1; i < arcs.size(); ++i) {
        const double gap = arcs[i].start - std::max(arcs[i - 1].end(), reach_beyond);
        // The tolerance keeps the earlier gap on ties, so the meridian gap, checked first, wins.
        // For arcs 10..30 and 100..120 the meridian gap is 250 against 70, giving 10 .. 120.
        if (gap > widest + 1e-9) {
            widest = gap;
            west = arcs[i].start;
        }
    }
    // A widest gap of zero or less means the arcs cover every longitude.
    if (widest <= 0.0) return {-180.0, 180.0};
    return {west, west + 360.0 - widest};
}

}  // namespace

View FitView(const std::vector<std::vector<LonLat>>& shapes, double margin, double min_margin_degrees) {
    const std::vector<Arc> arcs = CoveredArcs(shapes);
    // With no non-empty shape, the view stays the default whole globe.
    if (arcs.empty()) return {};
    View view;
    std::tie(view.west, view.east) = CoveredLongitudes(arcs);
    view.south = 90.0;
    view.north = -90.0;
    for (const auto& shape : shapes)
        for (const LonLat& point : shape) {
            view.south = std::min(view.south, point.lat);
            view.north = std::max(view.north, point.lat);
        }
    // Margins come from the spans before widening: with margin 0.1 and a minimum of 1, a 5-degree
    // span gets 1 degree on each side.
    const double lon_margin = std::max(min_margin_degrees, margin * (view.east - view.west));
    const double lat_margin = std::max(min_margin_degrees, margin * (view.north - view.south));
    // A view that would reach all the way round is shown as -180 .. 180.
    if (view.east - view.west + 2 * lon_margin >= 360.0) {
        view.west = -180.0;
        view.east = 180.0;
    } else {
        view.west -= lon_margin;
        view.east += lon_margin;
        // A view that reaches beyond -180 is the same view continued beyond 180.
        if (view.west < -180.0) {
            // Example: covered -178 .. -170 with a margin of 5 gives -183 .. -165, shifted to 177
            // .. 195.
            view.west += 360.0;
            view.east += 360.0;
        }
    }
    view.south = std::max(-90.0, view.south - lat_margin);
    view.north = std::min(90.0, view.north + lat_margin);
    return view;
}

double ShiftIntoView(const std::vector<LonLat>& shape, const View& view) {
    if (shape.empty()) return 0.0;
    // The shift puts the first point in (west, west + 360]. For the view 170 .. 200, a first
    // longitude of -175 gives floor(705 / 360) = 1 and moves to 185, while 175 stays where it is.
    return 360.0 * std::floor((view.west + 360.0 - shape.front().lon) / 360.0);
}

Frame FrameOf(View view, double width, double min_aspect, double max_aspect) {
    const double middle = (view.north + view.south) / 2;
    // The cosine is floored at 0.1 so that a view near a pole neither divides by almost zero nor
    // stretches without bound.
    const double shortening = std::max(0.1, std::cos(middle * std::numbers::pi / 180.0));
    const double lon_span = view.east - view.west;
    const double lat_span = view.north - view.south;
    const double aspect = lat_span / (lon_span * shortening);
    if (aspect > max_aspect) {
        // Example: 0..20 E by 0..60 N has middle 30, shortening 0.866 and aspect 3.46. With
        // max_aspect 1.5 the longitudes widen to 46.2 degrees about 10, from -13.1 to 33.1.
        const double wanted = lat_span / (max_aspect * shortening);
        const double centre = (view.west + view.east) / 2;
        const double span = std::min(360.0, wanted);
        view.west = centre - span / 2;
        view.east = centre + span / 2;
    } else if (aspect < min_aspect) {
        // The latitude span is capped at 180, and its centre is clamped so the widened view stays
        // between the poles.
        const double wanted = std::min(180.0, min_aspect * lon_span * shortening);
        const double centre = std::clamp(middle, -90.0 + wanted / 2, 90.0 - wanted / 2);
        view.south = centre - wanted / 2;
        view.north = centre + wanted / 2;
    }
    // The height is clamped to the aspect range again, because the caps of 360 and 180 can leave
    // the view outside it.
    const double height = width * (view.north - view.south) / ((view.east - view.west) * shortening);
    return {view, width, std::round(std::clamp(height, min_aspect * width, max_aspect * width))};
}

double GraticuleStep(double span, int max_lines) {
    static constexpr std::array kSteps = {0.01, 0.02, 0.05, 0.1, 0.2, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 45.0, 90.0};
    // Example: a span of 7 with max_lines 10 rejects 0.5 (14 lines) and takes 1. A span too wide
    // even for 90 still gets 90.
    for (const double step : kSteps)
        if (span / step <= max_lines) return step;
    return kSteps.back();
}

std::vector<double> GraticuleLines(double from, double to, double step) {
    std::vector<double> lines;
    // Each line is n x step with n counted as a double, so rounding errors do not add up over the
    // lines. The tolerances keep ends that are multiples up to rounding. From 12.3 to 31 by 5
    // gives 15, 20, 25 and 30; a `from` beyond `to` gives none.
    for (double n = std::ceil(from / step - 1e-9); n * step <= to + 1e-9 * step; n += 1.0) lines.push_back(n * step);
    return lines;
}

namespace {

std::string Degrees(double value, double step, const char* positive, const char* negative) {
    int decimals = 0;
    // The decimals are the fewest, up to two, that show the step exactly: 5 needs none, 0.5 needs
    // one and 0.25 needs two.
    while (decimals < 2 && std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-9)
        ++decimals;
    const double rounded = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f°", decimals, std::abs(rounded));
    // The test uses the rounded value, so anything that rounds to zero, including -0.0, shows as
    // 0° with no hemisphere letter.
    if (rounded == 0.0) return text;
    return std::string(text) + (rounded > 0 ? positive : negative);
}

}  // namespace

std::string LatitudeLabel(double lat, double step) { return Degrees(lat, step, "N", "S"); }

std::string LongitudeLabel(double lon, double step) {
    const double wrapped = results_tools::WrappedLongitude(lon);
    // 180 and -180 are the same meridian, labelled 180° with neither E nor W.
    if (std::abs(std::abs(wrapped) - 180.0) < 1e-9) return Degrees(180.0, step, "", "");
    return Degrees(wrapped, step, "E", "W");
}

LegendRows FitLegend(std::size_t entries, std::size_t rows) {
    // Example: 12 entries in 5 rows show 4 and "... and 8 more". With no rows, nothing is shown
    // and every entry counts as more.
    if (entries <= rows) return {entries, 0};
    const std::size_t shown = rows == 0 ? 0 : rows - 1;
    return {shown, entries - shown};
}

std::string MoreLabel(std::size_t more) { return "... and " + std::to_string(more) + " more"; }

}  // namespace map_tools
