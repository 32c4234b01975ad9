/*
 * Reads and writes the fixed-column lines of the area definition and area files. Readers take
 * 1-based inclusive column ranges through FixedColumns and give no value when a field cannot be
 * read; writers build lines from fixed::A, I, F and X fields of the widths the readers expect.
 */
#include "magscan/areas/area_lines.h"

#include <cmath>
#include <limits>

#include "magscan/format/fixed_columns.h"
#include "magscan/format/fixed_format.h"

std::string AreaLineKey(std::string_view line) { return FixedColumns(line).text(1, kAreaKeyLength); }

std::optional<std::int32_t> AreaLineCount(std::string_view line) { return FixedColumns(line).integer(18, 20); }

std::optional<std::int32_t> AreaFileDate(std::string_view line) { return FixedColumns(line).integer(10, 17); }

namespace {

// A degree field that a single-precision vertex can hold.
std::optional<double> DegreeField(const FixedColumns& columns, int first, int last) {
    const auto value = columns.fixed_point(first, last, 3);
    // The negated <= also rejects NaN, since every comparison with NaN is false, and the bound
    // keeps the later cast to float in range.
    if (!value || !(std::fabs(*value) <= std::numeric_limits<float>::max())) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Vertex> AreaVertexFromLine(std::string_view line) {
    const FixedColumns columns(line);
    const auto lat = DegreeField(columns, 1, 7);
    const auto lon = DegreeField(columns, 8, 15);
    if (!lat || !lon) return std::nullopt;
    return Vertex{static_cast<float>(*lat), static_cast<float>(*lon)};
}

std::string AreaDefinitionHeaderLine(std::string_view key, std::string_view comment, std::int32_t count) {
    return fixed::A(key, kAreaKeyLength) + fixed::A(comment, kAreaCommentLength) + fixed::I(count, 3);
}

std::string AreaFileHeaderLine(std::string_view key, std::int32_t date_sorted, std::int32_t count) {
    std::string line = fixed::A(key, kAreaKeyLength);
    // One blank after the eight-column key puts the date in columns 10-17 and the count in 18-20,
    // where AreaFileDate and AreaLineCount read them.
    line.append(fixed::X(1)).append(fixed::I(date_sorted, 8)).append(fixed::I(count, 3));
    return line;
}

std::string AreaVertexLine(const Vertex& vertex) { return fixed::F(vertex.lat, 7, 3) + fixed::F(vertex.lon, 8, 3); }

std::string AreaVertexWindowLine(const Vertex& vertex) {
    return fixed::F(vertex.lat, 9, 3) + fixed::F(vertex.lon, 10, 3);
}
