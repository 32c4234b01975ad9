/*
 * Draws a search map of area polygons and survey tracks over a basemap and graticule, with a title
 * and legend, and writes it as PNG or SVG through cairo. DrawSearchMap calls DrawAndWrite, which
 * turns the polygons into rings and the tracks into continued lines, fits one view around all of
 * them, lays out the picture, draws into an image or SVG surface and collects the bytes through
 * Append before writing the file. Within Draw the order of calls decides what lies over what, and
 * two clip regions keep map content inside the frame while the title, labels and legend lie
 * outside it.
 */
#include "tools/map/map_drawing.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>

#include "tools/lib/survey_input.h"
#include "tools/results/date_line.h"

namespace map_tools {
namespace {

// Picture layout, in pixels.
constexpr double kLeft = 56.0;         // room for the latitude labels
constexpr double kBottom = 30.0;       // room for the longitude labels
constexpr double kTop = 44.0;          // the title band
constexpr double kGap = 14.0;          // between the map and the legend
constexpr double kRight = 12.0;
constexpr double kLegendRow = 17.0;
constexpr std::size_t kMostLegendRows = 40;
constexpr int kMostGraticuleLines = 8;
constexpr double kMinAspect = 0.35, kMaxAspect = 1.5;

// The picture's width is given; legend_width and the frame follow from it, and the height follows
// from the frame.
struct Layout {
    Frame frame;
    double legend_width = 0.0;
    double width = 0.0, height = 0.0;
};

Layout LayoutOf(const View& view, int width) {
    Layout layout;
    layout.width = width;
    // The legend takes 22% of the width, held between 120 and 260 pixels: width 800 gives 176.
    layout.legend_width = std::clamp(width * 0.22, 120.0, 260.0);
    // Width 800 leaves 800 - 56 - 14 - 176 - 12 = 542 pixels for the map, never less than 100.
    const double map_width = std::max(100.0, width - kLeft - kGap - layout.legend_width - kRight);
    layout.frame = FrameOf(view, map_width, kMinAspect, kMaxAspect);
    // The frame height comes from FrameOf within the aspect bounds; adding the title band and
    // label room, a frame 300 high gives a picture 374 high.
    layout.height = std::round(kTop + layout.frame.height + kBottom);
    return layout;
}

void SetColour(cairo_t* cr, const Colour& colour, double alpha = 1.0) {
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, alpha);
}

// A line (or ring) in the frame, its longitudes moved by `shift` degrees.
void LinePath(cairo_t* cr, const Frame& frame, const std::vector<LonLat>& line, double shift, bool closed) {
    // A new path each time, so one line never joins onto the end of the previous one.
    cairo_new_path(cr);
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Frame coordinates are offset by the left margin and the title band to reach picture
        // pixels.
        const double x = kLeft + frame.x(line[i].lon + shift), y = kTop + frame.y(line[i].lat);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    if (closed) cairo_close_path(cr);
}

void DrawBasemap(cairo_t* cr, const Frame& frame, const std::vector<std::vector<LonLat>>& lines) {
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 0.8);
    for (const auto& line : lines) {
        if (line.size() < 2) continue;
        // The longitude extremes are found once per line, so each of the three copies can be
        // tested against the view cheaply.
        const auto [low, high] = std::minmax_element(line.begin(), line.end(),
                                                     [](const LonLat& a, const LonLat& b) { return a.lon < b.lon; });
        // A view continued beyond 180 shows the western hemisphere's lines moved 360 degrees east.
        for (const double shift : {-360.0, 0.0, 360.0}) {
            // A copy lying wholly east or west of the view is not drawn; what crosses the frame
            // edge is cut by Draw's clip.
            if (high->lon + shift < frame.view.west || low->lon + shift > frame.view.east) continue;
            LinePath(cr, frame, line, shift, false);
            cairo_stroke(cr);
        }
    }
}

void ShowText(cairo_t* cr, const std::string& text, double x, double y, double align_x, double align_y) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // align_x and align_y give the fraction of the text's ink box that lies before the point (0
    // left or top, 0.5 centre, 1 right or bottom); subtracting the bearings places the ink rather
    // than the text origin.
    cairo_move_to(cr, x - align_x * extents.width - extents.x_bearing, y - align_y * extents.height - extents.y_bearing);
    cairo_show_text(cr, text.c_str());
}

void DrawGraticule(cairo_t* cr, const Frame& frame) {
    const View& view = frame.view;
    // The latitude span counts 1.5 times, and the wider of the two spans, with
    // kMostGraticuleLines, gives one step used for both directions.
    const double step = GraticuleStep(std::max(view.east - view.west, (view.north - view.south) * 1.5),
                                      kMostGraticuleLines);
    cairo_set_font_size(cr, 11.0);
    const double bottom = kTop + frame.height;
    for (const double lon : GraticuleLines(view.west, view.east, step)) {
        const double x = kLeft + frame.x(lon);
        cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
        cairo_set_line_width(cr, 0.6);
        cairo_move_to(cr, x, kTop);
        cairo_line_to(cr, x, bottom);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        // Longitude labels are centred under each meridian, their tops 6 pixels below the frame.
        ShowText(cr, LongitudeLabel(lon, step), x, bottom + 6.0, 0.5, 0.0);
    }
    for (const double lat : GraticuleLines(view.south, view.north, step)) {
        const double y = kTop + frame.y(lat);
        cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
        cairo_set_line_width(cr, 0.6);
        cairo_move_to(cr, kLeft, y);
        cairo_line_to(cr, kLeft + frame.width, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        // Latitude labels end 6 pixels left of the frame, centred on their parallel.
        ShowText(cr, LatitudeLabel(lat, step), kLeft - 6.0, y, 1.0, 0.5);
    }
}

std::vector<LonLat> PolygonRing(const AreaPolygon& polygon) {
    std::vector<LonLat> ring;
    for (const Vertex& v : polygon.vertices) ring.push_back({v.lon, v.lat});
    return ring;
}

// The polygons' light fill goes under the tracks, their outlines over them, so that a track that
// runs along or across an edge does not hide where the area ends.
void FillPolygons(cairo_t* cr, const Frame& frame, const std::vector<std::vector<LonLat>>& rings) {
    for (const auto& ring : rings) {
        // Each ring is moved as a whole, so its vertices stay together on one side of the
        // 180-degree meridian.
        LinePath(cr, frame, ring, ShiftIntoView(ring, frame.view), true);
        // At 0.12 opacity the basemap and graticule stay visible through the fill.
        SetColour(cr, kPolygonColour, 0.12);
        cairo_fill(cr);
    }
}

void OutlinePolygons(cairo_t* cr, const Frame& frame, const std::vector<std::vector<LonLat>>& rings) {
    for (const auto& ring : rings) {
        LinePath(cr, frame, ring, ShiftIntoView(ring, frame.view), true);
        SetColour(cr, kPolygonColour);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
    }
}

// Each track is shifted into view as a whole; its flight lines are drawn apart, a line of one point
// as a dot.
void DrawTracks(cairo_t* cr, const Frame& frame, const std::vector<std::vector<LonLat>>& tracks,
                const std::vector<MapTrack>& content) {
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        SetColour(cr, TrackColour(i));
        const double shift = ShiftIntoView(tracks[i], frame.view);
        for (const auto& line : results_tools::TrackLines(tracks[i], content[i].line_starts)) {
            // Stroking a path of one point would leave nothing visible, so such a line is filled
            // as a circle of radius 2.5 pixels.
            if (line.size() == 1) {
                cairo_new_path(cr);
                cairo_arc(cr, kLeft + frame.x(line.front().lon + shift), kTop + frame.y(line.front().lat), 2.5, 0,
                          2 * M_PI);
                cairo_fill(cr);
                continue;
            }
            LinePath(cr, frame, line, shift, false);
            cairo_stroke(cr);
        }
    }
}

// The legend's lines: the labels of the tracks shown, then "... and N more" when not all fit.
struct Legend {
    std::vector<std::string> lines;
    std::size_t swatches = 0;  // the first lines, with the colour of their track
};

Legend LegendOf(const MapContent& content, const Layout& layout) {
    // The rows that fit beside the map at 17 pixels each, after 8 pixels of the frame's height, at
    // least one: a frame 300 high gives 292 / 17, 17 rows, before the cap of kMostLegendRows.
    const auto rows = static_cast<std::size_t>(std::max(1.0, (layout.frame.height - 8.0) / kLegendRow));
    const LegendRows fit = FitLegend(content.tracks.size(), std::min(rows, kMostLegendRows));
    Legend legend;
    for (std::size_t i = 0; i < fit.shown; ++i) legend.lines.push_back(content.tracks[i].label);
    // The "more" line has no track of its own, so swatches counts only the labels before it.
    if (fit.more) legend.lines.push_back(MoreLabel(fit.more));
    legend.swatches = fit.shown;
    return legend;
}

void DrawLegend(cairo_t* cr, const Layout& layout, const Legend& legend) {
    // The legend's left edge is measured back from the picture's right margin.
    const double left = layout.width - kRight - layout.legend_width;
    cairo_set_font_size(cr, 11.0);
    const auto& lines = legend.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Row i is centred at kTop + 4 + 17 x (i + 0.5): row 0 at 52.5, row 1 at 69.5.
        const double y = kTop + 4.0 + kLegendRow * (static_cast<double>(i) + 0.5);
        if (i < legend.swatches) {
            SetColour(cr, TrackColour(i));
            cairo_set_line_width(cr, 3.0);
            cairo_move_to(cr, left, y);
            cairo_line_to(cr, left + 22.0, y);
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        ShowText(cr, lines[i], left + 30.0, y, 0.0, 0.5);
    }
}

void Draw(cairo_t* cr, const MapContent& content, const Layout& layout, const std::vector<std::vector<LonLat>>& rings,
          const std::vector<std::vector<LonLat>>& tracks) {
    const Frame& frame = layout.frame;
    // The font face is chosen once here; each part sets its own size.
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 15.0);
    ShowText(cr, content.title, kLeft, kTop / 2, 0.0, 0.5);

    // The first clip keeps the background and basemap inside the frame; restoring it lets the
    // graticule labels be drawn in the margins.
    cairo_save(cr);
    cairo_rectangle(cr, kLeft, kTop, frame.width, frame.height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.96, 0.975, 0.99);
    cairo_paint(cr);
    DrawBasemap(cr, frame, content.basemap);
    cairo_restore(cr);

    // Drawn after the basemap and before the polygons and tracks, so its lines lie over the former
    // and under the latter.
    DrawGraticule(cr, frame);

    // A second clip for the polygons and tracks, which may reach past the view.
    cairo_save(cr);
    cairo_rectangle(cr, kLeft, kTop, frame.width, frame.height);
    cairo_clip(cr);
    FillPolygons(cr, frame, rings);
    DrawTracks(cr, frame, tracks, content.tracks);
    OutlinePolygons(cr, frame, rings);
    cairo_restore(cr);

    // The border is drawn last and unclipped, so it lies over any track or outline ending at the
    // frame's edge.
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, kLeft, kTop, frame.width, frame.height);
    cairo_stroke(cr);
    // LegendOf depends only on content and layout, so the SVG text added later lists the same
    // lines drawn here.
    DrawLegend(cr, layout, LegendOf(content, layout));
}

// cairo's write callback: closure is the std::string being filled, and each chunk is appended; it
// always reports success.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string XmlText(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            // Element text only needs &, < and > escaped; the strings never go into attributes.
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// The title and the legend as the SVG's own text, right inside its root element, where viewers
// and search tools find them (cairo draws text as glyph outlines).
void AddSvgText(std::string& svg, const std::string& title, const std::vector<std::string>& legend) {
    // The text goes straight after the opening <svg ...> tag; with no such tag the output is left
    // as it is.
    const auto root = svg.find("<svg");
    // When root is npos, end stays npos and the next line returns.
    const auto end = root == std::string::npos ? root : svg.find('>', root);
    if (end == std::string::npos) return;
    std::string text = "\n<title>";
    text.append(XmlText(title)).append("</title>\n<desc>");
    for (std::size_t i = 0; i < legend.size(); ++i) {
        if (i) text += '\n';
        text += XmlText(legend[i]);
    }
    // Each legend line becomes one line of the desc element.
    svg.insert(end + 1, text.append("</desc>"));
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary and truncating, so the bytes land as produced and any older file's content is
    // replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the stream, so a failure while writing the last bytes shows in the
    // check.
    out.close();
    if (!out) throw builder::InputError("cannot write " + path);
}

// These deleters let unique_ptr destroy the cairo objects on every path out of DrawAndWrite,
// throws included.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

}  // namespace

Colour TrackColour(std::size_t index) {
    static constexpr std::array<Colour, 10> kFirst = {{{0.0, 0.4, 0.8}, {0.0, 0.6, 0.2}, {0.6, 0.2, 0.8},
                                                       {1.0, 0.6, 0.0}, {0.0, 0.6, 0.6}, {0.8, 0.2, 0.6},
                                                       {0.4, 0.2, 0.0}, {0.4, 0.6, 0.0}, {0.2, 0.2, 0.6},
                                                       {0.2, 0.8, 1.0}}};
    // The first ten tracks get fixed colours; from index 10 on, colours are computed.
    if (index < kFirst.size()) return kFirst[index];
    // Hues a golden angle apart, at a medium lightness; red is kept for the polygons.
    const double hue = std::fmod(30.0 + 137.508 * static_cast<double>(index - kFirst.size()), 300.0) + 30.0;
    // The usual HSL-to-RGB step at lightness 0.45 with a swing of 0.35, so each channel lies in
    // 0.1..0.8; n = 0, 8, 4 give red, green and blue. Hue 60 gives (0.8, 0.8, 0.1), a yellow.
    const auto channel = [&](double n) {
        const double k = std::fmod(n + hue / 30.0, 12.0);
        return 0.45 - 0.35 * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
    };
    return {channel(0), channel(8), channel(4)};
}

std::optional<PictureFormat> PictureFormatOf(const std::string& path) {
    // The extension after the last dot decides, in any letter case: "MAP.PNG" is PNG; a path with
    // no dot has no format.
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string extension = path.substr(dot + 1);
    // Each char is cast to unsigned char first, as std::tolower requires for values outside the
    // unsigned char range.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "png") return PictureFormat::Png;
    if (extension == "svg") return PictureFormat::Svg;
    return std::nullopt;
}

namespace {

void DrawAndWrite(const MapContent& content, int width, PictureFormat format, const std::string& path) {
    std::vector<std::vector<LonLat>> rings, tracks;
    for (const AreaPolygon& polygon : content.polygons) rings.push_back(PolygonRing(polygon));
    // The view is fitted on the same continued tracks that are drawn.
    for (const MapTrack& track : content.tracks) tracks.push_back(results_tools::ContinuedTrack(track.points));
    std::vector<std::vector<LonLat>> shapes = rings;
    shapes.insert(shapes.end(), tracks.begin(), tracks.end());
    // Polygons and tracks both go into the fit, so the picture holds them all.
    const Layout layout = LayoutOf(FitView(shapes, 0.08, 0.5), width);
    const int picture_width = width, picture_height = static_cast<int>(layout.height);

    std::string bytes;
    // PNG is drawn into a memory image and encoded afterwards; the SVG surface streams its output
    // into bytes through Append as it goes.
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        format == PictureFormat::Png
            ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture_width, picture_height)
            : cairo_svg_surface_create_for_stream(Append, &bytes, picture_width, picture_height));
    {
        // The context lives in its own block so it is destroyed before the surface is encoded or
        // finished.
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        Draw(cr.get(), content, layout, rings, tracks);
        // A drawing error is recorded on the context, so its status is checked before the context
        // is destroyed.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            throw builder::InputError("cannot draw " + path + ": " + cairo_status_to_string(cairo_status(cr.get())));
    }
    if (format == PictureFormat::Png) {
        cairo_surface_write_to_png_stream(surface.get(), Append, &bytes);
    } else {
        // Finishing flushes the last SVG output into bytes; only then is the root element
        // complete, so AddSvgText must come after this call.
        cairo_surface_finish(surface.get());
        AddSvgText(bytes, content.title, LegendOf(content, layout).lines);
    }
    // The surface status also covers errors from PNG encoding and from finishing the SVG.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw builder::InputError("cannot draw " + path + ": " +
                                  cairo_status_to_string(cairo_surface_status(surface.get())));
    // The file is opened only after drawing has succeeded, so a failed drawing leaves an existing
    // file untouched.
    WriteFile(path, bytes);
}

}  // namespace

void DrawSearchMap(const MapContent& content, int width, PictureFormat format, const std::string& path) {
    // cairo and fontconfig keep their font caches until the process ends; a tool draws one map, so
    // it gives them back when done, and a leak checker sees only memory that was really lost.
    struct ReleaseFontCaches {
        // The destructor runs when DrawSearchMap returns or throws, after DrawAndWrite has
        // destroyed its surface and context.
        ~ReleaseFontCaches() {
            cairo_debug_reset_static_data();
            FcFini();
        }
    } release;
    DrawAndWrite(content, width, format, path);
}

}  // namespace map_tools
