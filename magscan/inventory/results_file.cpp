/*
 * Writes the lines of a search's results file with fixed-width field writers, and reads them back
 * in two ways. SkipToFirstSurvey only counts past the header and polygon records and returns a
 * message rather than throwing. ReadResultsFile parses every field through ResultsLines, which
 * turns a missing line, a field without a number or a point off the globe into a SearchError
 * naming the file and the line. Both readers use the writers' columns: the header, then polygon
 * records until each polygon's last vertex, then survey lines until the terminator and its line of
 * boxes.
 */
#include "magscan/inventory/results_file.h"

#include <cstdlib>

#include "magscan/format/captions.h"
#include "magscan/format/fixed_columns.h"
#include "magscan/format/fixed_format.h"
#include "magscan/format/search_error.h"
#include "magscan/geometry/vertex_bounds.h"

namespace {

// Latitude takes columns 1-7 and longitude 8-15; then come the polygon number at 16-18, the count
// at 19-21 and the vertex number at 22-24, which are where both readers look for a polygon's last
// vertex.
std::string VertexRecord(const Vertex& vertex, int polygon, int count, int number) {
    std::string line = fixed::F(vertex.lat, 7, 3);
    line.append(fixed::F(vertex.lon, 8, 3));
    line.append(fixed::I(polygon, 3));
    line.append(fixed::I(count, 3));
    line.append(fixed::I(number, 3));
    return line;
}

// Thirty columns: MaxLat 1-7, MinLat 8-14, West 15-22, East 23-30, the offsets ReadResultsFile
// adds to a box's first column.
std::string BoxFields(const BoundingBox& box) {
    return fixed::F(box.MaxLat, 7, 3) + fixed::F(box.MinLat, 7, 3) + fixed::F(box.West, 8, 3) + fixed::F(box.East, 8, 3);
}

// Only columns 1-8 are compared, so the second half of the terminator line is never checked.
bool IsEndOfSurveys(const FixedColumns& columns) { return columns.text(1, 8) == "99999999"; }

// Reads a results file line by line for ReadResultsFile; every problem names the file and line.
class ResultsLines {
public:
    explicit ResultsLines(TextInput& file) : file_(file) {}

    bool next(std::string& line) { return file_.next_line(line); }
    // A missing line is reported at line_number() + 1, the line that should have followed the last
    // one read.
    std::string required(std::string_view what) {
        std::string line;
        if (!file_.next_line(line)) fail(std::string("ends before ") + std::string(what), file_.line_number() + 1);
        return line;
    }
    // Any field that does not parse throws, so callers always get a value.
    std::int32_t integer(const FixedColumns& columns, int first, int last) {
        const auto value = columns.integer(first, last);
        if (!value) fail(NoNumber(first, last), file_.line_number());
        return *value;
    }
    // Three implied decimals, so "1111000" reads 1111.000, and the value is then narrowed to
    // float.
    float degrees(const FixedColumns& columns, int first, int last) {
        const auto value = columns.fixed_point(first, last, 3);
        if (!value) fail(NoNumber(first, last), file_.line_number());
        return static_cast<float>(*value);
    }
    // Refuses the line just read.
    [[noreturn]] void refuse(const std::string& what) const { fail(what, file_.line_number()); }
    // Implied decimals let a field hold more than its columns can be written with ("1111000"
    // reads 1111.000), so only a point on the globe is taken.
    void on_the_globe(float lat, float lon) {
        if (const auto problem = VertexOffTheGlobe(lat, lon)) refuse(*problem);
    }
    // A box is on the globe, or empty (the latitudes -99 and 99 the search starts a box with) with
    // its longitudes on the globe.
    void box_on_the_globe(const BoundingBox& box) {
        // A box counts as empty only when both latitudes equal a default BoundingBox's. Its
        // latitudes are then checked as 0, so only its longitudes are tested.
        const bool empty = box.MaxLat == BoundingBox{}.MaxLat && box.MinLat == BoundingBox{}.MinLat;
        on_the_globe(empty ? 0.0f : box.MaxLat, box.West);
        on_the_globe(empty ? 0.0f : box.MinLat, box.East);
    }

private:
    static std::string NoNumber(int first, int last) {
        return "columns " + std::to_string(first) + "-" + std::to_string(last) + " hold no number";
    }
    // Every reading problem becomes one SearchError with the weird-error caption, carrying the
    // path, the line and the problem.
    [[noreturn]] void fail(const std::string& what, std::size_t line) const {
        throw SearchError("ERROR in results file " + file_.path() + " line " + std::to_string(line) + ": " + what,
                          std::string(kWierdErrorCaption));
    }

    TextInput& file_;
};

// Title 1-24, key 26-33, polygon count 34-36, parameters 38-49, date 51-58, kind 60-63, base
// 65-70: the inverse of ResultsHeaderRecord. Text fields are taken as they stand; only the numbers
// are checked.
ResultsHeader HeaderOf(ResultsLines& lines, const std::string& line) {
    const FixedColumns columns(line);
    ResultsHeader header;
    header.title = columns.text(1, 24);
    header.search_key = columns.text(26, 33);
    header.polygon_count = lines.integer(columns, 34, 36);
    for (int i = 0; i < 12; ++i) header.parameters[i] = static_cast<std::int16_t>(lines.integer(columns, 38 + i, 38 + i));
    header.run_date = lines.integer(columns, 51, 58);
    header.data_kind = columns.text(60, 63);
    header.data_base = columns.text(65, 70);
    return header;
}

// KELD 1-8, identifier 10-17, location 18-24, digital records 25-31, first 32-38, last 39-45,
// volume 47-50, flags 52-71 ("trk" only), data file 73-80, rules 81-86.
SurveyRecordFields SurveyOf(ResultsLines& lines, const FixedColumns& columns, Family family) {
    SurveyRecordFields survey;
    survey.keld = columns.text(1, 8);
    survey.survey_id = columns.text(10, 17);
    survey.location = lines.integer(columns, 18, 24);
    survey.digital_records = lines.integer(columns, 25, 31);
    survey.first_record = lines.integer(columns, 32, 38);
    survey.last_record = lines.integer(columns, 39, 45);
    survey.volume = columns.text(47, 50);
    if (family == Family::Trk) survey.trk_flags = columns.text(52, 71);
    survey.data_file = columns.text(73, 80);
    for (int j = 0; j < 6; ++j) survey.rules[j] = static_cast<std::int16_t>(lines.integer(columns, 81 + j, 81 + j));
    return survey;
}

}  // namespace

std::string ResultsHeaderRecord(const ResultsHeader& header) {
    std::string line = fixed::A(header.title, 24);
    line.append(fixed::X(1));
    line.append(fixed::A(header.search_key, 8));
    line.append(fixed::I(header.polygon_count, 3));
    line.append(fixed::X(1));
    for (const std::int16_t parameter : header.parameters) line.append(fixed::I(parameter, 1));
    line.append(fixed::X(1));
    line.append(fixed::I(header.run_date, 8));
    line.append(fixed::X(1));
    line.append(fixed::A(header.data_kind, 4));
    line.append(fixed::X(1));
    line.append(fixed::A(header.data_base, 6));
    return line;
}

// Polygons are numbered from 1, and vertices from 1 within each polygon. The readers end a polygon
// at the record whose vertex number equals the absolute count, so a count that disagrees with the
// number of vertices written sends reading astray.
std::vector<std::string> PolygonRecords(const std::vector<AreaPolygon>& polygons) {
    std::vector<std::string> lines;
    int number = 0;
    for (const AreaPolygon& polygon : polygons) {
        ++number;
        int vertex = 0;
        for (const Vertex& v : polygon.vertices) lines.push_back(VertexRecord(v, number, polygon.count(), ++vertex));
    }
    return lines;
}

// The widths add up to 8+1+8+4×7+1+4 = 50, then 22 more to 72, the data file to 80 and six rules
// to 86.
std::string SurveyRecordLine(Family family, const SurveyRecordFields& fields) {
    std::string line = fixed::A(fields.keld, 8);
    line.append(fixed::X(1));
    line.append(fixed::A(fields.survey_id, 8));
    line.append(fixed::I(fields.location, 7));
    line.append(fixed::I(fields.digital_records, 7));
    line.append(fixed::I(fields.first_record, 7));
    line.append(fixed::I(fields.last_record, 7));
    line.append(fixed::X(1));
    line.append(fixed::A(fields.volume, 4));
    // Both branches add 22 columns, so the data file stays at columns 73-80 in either family.
    if (family == Family::Trk) {
        line.append(fixed::X(1));
        line.append(fixed::A(fields.trk_flags, 20));
        line.append(fixed::X(1));
    } else {
        line.append(fixed::X(22));
    }
    line.append(fixed::A(fields.data_file, 8));
    for (const std::int16_t rule : fields.rules) line.append(fixed::I(rule, 1));
    return line;
}

std::string LocationRecordLine(std::int32_t location) { return fixed::I(location, 7); }

// The two I5 zeros fill columns 31-40, so the selected box starts at column 41, where
// ReadResultsFile reads it.
std::vector<std::string> TrailerLines(const BoundingBox& area_box, const BoundingBox& selected_box) {
    return {std::string(kEndOfSurveys),
            BoxFields(area_box) + fixed::I(0, 5) + fixed::I(0, 5) + BoxFields(selected_box)};
}

std::optional<std::string> SkipToFirstSurvey(TextInput& file) {
    std::string line;
    // The lambda captures `line` by reference and parses it again on each call, so it always sees
    // the last line read.
    auto field = [&](int first, int last) -> std::optional<std::int32_t> { return FixedColumns(line).integer(first, last); };
    auto no_number = [&](int first, int last) {
        return "holds no number in columns " + std::to_string(first) + "-" + std::to_string(last) + " of line " +
               std::to_string(file.line_number());
    };
    const std::string ended = "ends before its first survey line";
    if (!file.next_line(line)) return ended;
    const auto polygons = field(34, 36);
    if (!polygons) return no_number(34, 36);
    // Each polygon's records run up to the one that holds its last vertex.
    for (int polygon = 0; polygon < std::abs(*polygons); ++polygon) {
        while (true) {
            if (!file.next_line(line)) return ended;
            const auto count = field(19, 21);
            if (!count) return no_number(19, 21);
            const auto vertex = field(22, 24);
            if (!vertex) return no_number(22, 24);
            // A negative vertex count marks a polygon that crosses the 180-degree meridian, so the
            // end is tested against its size. A polygon whose vertex number never matches reads on
            // to the end of the file and returns `ended`.
            if (*vertex == std::abs(*count)) break;
        }
    }
    return std::nullopt;
}

ResultsFileContent ReadResultsFile(TextInput& file, Family family) {
    ResultsLines lines(file);
    ResultsFileContent content;
    content.header = HeaderOf(lines, lines.required("its header record"));
    for (int polygon = 0; polygon < std::abs(content.header.polygon_count); ++polygon) {
        AreaPolygon area;
        while (true) {
            const std::string line = lines.required("its last polygon record");
            const FixedColumns columns(line);
            // The check comes before the push, so the record that would be vertex kMaxVertices + 1
            // is refused.
            if (area.vertices.size() == AreaPolygon::kMaxVertices)
                lines.refuse("polygon " + std::to_string(polygon + 1) + " has more than " +
                             std::to_string(AreaPolygon::kMaxVertices) + " vertices");
            area.vertices.push_back({lines.degrees(columns, 1, 7), lines.degrees(columns, 8, 15)});
            lines.on_the_globe(area.vertices.back().lat, area.vertices.back().lon);
            const std::int32_t count = lines.integer(columns, 19, 21);
            // Each record sets the flag, so the sign of the polygon's last record decides it.
            area.wrapped = count < 0;
            if (lines.integer(columns, 22, 24) == std::abs(count)) break;
        }
        // The smaller limit for a wrapped polygon can only be checked once the whole polygon, and
        // so its final sign, has been read.
        if (area.wrapped && area.vertices.size() > AreaPolygon::kMaxWrappedVertices)
            lines.refuse("polygon " + std::to_string(polygon + 1) + " crosses the 180-degree meridian and has more than " +
                         std::to_string(AreaPolygon::kMaxWrappedVertices) + " vertices");
        content.polygons.push_back(std::move(area));
    }
    std::string line;
    // Lines after the polygons are survey lines until the terminator. If the file ends without
    // one, has_trailer stays false and the boxes keep their defaults.
    while (lines.next(line)) {
        const FixedColumns columns(line);
        if (IsEndOfSurveys(columns)) {
            // A terminator with no line after it also leaves has_trailer false.
            if (!lines.next(line)) break;
            const FixedColumns boxes(line);
            for (auto [box, first] : {std::pair{&content.area_box, 1}, std::pair{&content.selected_box, 41}}) {
                box->MaxLat = lines.degrees(boxes, first, first + 6);
                box->MinLat = lines.degrees(boxes, first + 7, first + 13);
                box->West = lines.degrees(boxes, first + 14, first + 21);
                box->East = lines.degrees(boxes, first + 22, first + 29);
                lines.box_on_the_globe(*box);
            }
            content.has_trailer = true;
            // Nothing after the box line is read.
            break;
        }
        content.surveys.push_back(SurveyOf(lines, columns, family));
    }
    return content;
}
