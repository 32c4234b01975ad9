#include "tools/lib/criteria_text.h"

#include <algorithm>
#include <cmath>

#include "magscan/format/fixed_format.h"
#include "magscan/geometry/bounding_box.h"

namespace criteria_tool {
namespace {

using builder::InputError;

std::string Named(std::size_t number) { return "polygon " + std::to_string(number); }

bool SameVertex(const LonLat& a, const LonLat& b) { return a.lon == b.lon && a.lat == b.lat; }

// Drops repeated neighbours, the closing vertex of a closed ring among them.
Ring WithoutRepeats(const Ring& ring) {
    Ring vertices;
    for (const LonLat& vertex : ring)
        if (vertices.empty() || !SameVertex(vertices.back(), vertex)) vertices.push_back(vertex);
    while (vertices.size() > 1 && SameVertex(vertices.front(), vertices.back())) vertices.pop_back();
    return vertices;
}

// Splits every edge (the closing one included) whose longitudes lie 180 degrees or more apart.
Ring Densified(const Ring& ring) {
    Ring vertices;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const LonLat& from = ring[i];
        const LonLat& to = ring[(i + 1) % ring.size()];
        vertices.push_back(from);
        const int pieces = static_cast<int>(std::floor(std::abs(to.lon - from.lon) / 180.0)) + 1;
        for (int k = 1; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            vertices.push_back({from.lon + t * (to.lon - from.lon), from.lat + t * (to.lat - from.lat)});
        }
    }
    return vertices;
}

// Whether the search, boxing the vertices as it reads them, takes the polygon for a wrapped one.
bool SearchSeesWrapped(const Ring& vertices) {
    BoundingBox box;
    std::int32_t number = 0;
    for (const LonLat& vertex : vertices)
        ExtendBox(static_cast<float>(vertex.lat), static_cast<float>(vertex.lon), box, ++number);
    return box.Wrapped;
}

std::string Degrees(double value) {
    const std::string field = fixed::F(value, 12, 5);
    return field.substr(field.find_first_not_of(' '));
}

std::string Field(const std::string& text, std::size_t width, const char* what) {
    if (text.size() > width)
        throw InputError(std::string(what) + " '" + text + "' is longer than " + std::to_string(width) + " characters");
    return text;
}

// A list group: its group line with the flag, one entry per line, and the line of nines that ends it.
void ListGroup(std::vector<std::string>& lines, const char* name, const std::optional<CriteriaList>& list,
               std::size_t width, const char* what) {
    if (!list) return;
    const std::string end(width, '9');
    lines.push_back(std::string(list->exclude ? "-" : "+") + name);
    for (const std::string& entry : list->entries) {
        if (fixed::A(entry, static_cast<int>(width)) == end)
            throw InputError(std::string(what) + " '" + entry + "' reads as the end of its list");
        lines.push_back(Field(entry, width, what));
    }
    lines.push_back(end);
}

// The KEY, TITL and DATA groups that are given.
std::vector<std::string> HeadLines(const CriteriaHead& head) {
    std::vector<std::string> lines;
    if (!head.key.empty()) {
        lines.push_back(" KEY");
        lines.push_back(Field(head.key, 8, "search key"));
    }
    if (!head.title.empty()) {
        lines.push_back(" TITL");
        lines.push_back(Field(head.title, 24, "title"));
    }
    if (!head.data_base.empty()) {
        lines.push_back(" DATA");
        lines.push_back(fixed::A(Field(head.data_base, 6, "data base code"), 7) +
                        Field(head.data_base_name, 48, "data base name"));
    }
    return lines;
}

}  // namespace

std::size_t MaxVertices(const CriteriaPolygon& polygon) {
    return polygon.wrapped ? kMaxWrappedVertices : kMaxVertices;
}

CriteriaPolygon CriteriaFormOf(const Ring& ring, std::size_t number) {
    Ring vertices = WithoutRepeats(ring);
    if (vertices.size() < 3) throw InputError(Named(number) + " has fewer than 3 vertices");
    for (const LonLat& vertex : vertices) {
        if (!(vertex.lat >= -90.0 && vertex.lat <= 90.0))
            throw InputError(Named(number) + ": latitude " + Degrees(vertex.lat) + " lies beyond +-90");
        if (!(vertex.lon >= -360.0 && vertex.lon <= 360.0))
            throw InputError(Named(number) + ": longitude " + Degrees(vertex.lon) + " lies outside -360..360");
    }
    const auto [west, east] = std::minmax_element(vertices.begin(), vertices.end(),
                                                  [](const LonLat& a, const LonLat& b) { return a.lon < b.lon; });
    double shift = 0.0;
    if (west->lon < -180.0) shift = 360.0;
    else if (west->lon >= 180.0) shift = -360.0;
    const double low = west->lon + shift, high = east->lon + shift;
    if (high - low > 360.0) throw InputError(Named(number) + " spans more than 360 degrees of longitude");
    CriteriaPolygon polygon;
    polygon.wrapped = high > 180.0;
    if (polygon.wrapped && low < 0.0)
        throw InputError(Named(number) + " reaches across both the 0-degree and the 180-degree meridian (from " +
                         Degrees(low) + " to " + Degrees(high) + "); split it at one of them");
    for (LonLat& vertex : vertices) vertex.lon += shift;
    polygon.vertices = Densified(vertices);
    if (SearchSeesWrapped(polygon.vertices) != polygon.wrapped)
        throw InputError(Named(number) + " crosses the 180-degree meridian too widely for the search to read it back");
    return polygon;
}

std::vector<std::string> PolyGroupLines(const std::vector<CriteriaPolygon>& polygons) {
    std::vector<std::string> lines = {"+POLY"};
    for (const CriteriaPolygon& polygon : polygons) {
        for (const LonLat& vertex : polygon.vertices) lines.push_back(Degrees(vertex.lat) + " " + Degrees(vertex.lon));
        lines.push_back("99 0");
    }
    lines.push_back("99 0");
    return lines;
}

std::vector<std::string> CriteriaFileLines(const CriteriaHead& head, const std::vector<CriteriaPolygon>& polygons) {
    std::vector<std::string> lines = HeadLines(head);
    const auto poly = PolyGroupLines(polygons);
    lines.insert(lines.end(), poly.begin(), poly.end());
    lines.push_back(" END");
    return lines;
}

std::vector<std::string> CriteriaFileLines(const CriteriaHead& head, const CriteriaChoices& choices,
                                           const std::vector<CriteriaPolygon>& polygons) {
    std::vector<std::string> lines = HeadLines(head);
    if (!choices.subset.empty()) {
        lines.push_back("+SUBS");
        lines.push_back(Field(choices.subset, 8, "subset key"));
    }
    if (!choices.data_kind.empty()) {
        lines.push_back(" TYPE");
        lines.push_back(Field(choices.data_kind, 4, "data kind"));
    }
    ListGroup(lines, "SURV", choices.survey_ids, 8, "survey identifier");
    ListGroup(lines, "PROJ", choices.project_words, 12, "project word");
    ListGroup(lines, "PLAT", choices.platform_words, 12, "platform word");
    if (choices.years) {
        lines.push_back("+YEAR");
        lines.push_back(fixed::I(choices.years->from, 4) + " " + fixed::I(choices.years->to, 4));
    }
    if (choices.added) {
        lines.push_back("+DATE");
        lines.push_back(fixed::I(choices.added->from, 8) + " " + fixed::I(choices.added->to, 8));
    }
    if (choices.parameters) {
        lines.push_back(choices.parameters->all ? "-PARA" : "+PARA");
        std::string digits;
        for (bool chosen : choices.parameters->chosen) digits.push_back(chosen ? '1' : '0');
        lines.push_back(digits);
    }
    if (!polygons.empty()) {
        const auto poly = PolyGroupLines(polygons);
        lines.insert(lines.end(), poly.begin(), poly.end());
    }
    lines.push_back(" END");
    return lines;
}

}  // namespace criteria_tool
