#pragma once
// Column layouts of the area definition file (.arf) and of area files (.are), read and written.
//
// Area definition file, per area: a header line (key in columns 1-8, a comment in 9-17, the signed
// vertex count in 18-20) and one line per vertex (latitude in 1-7, longitude in 8-15, three
// implied decimals). Area file: a header line (key 1-8, blank, sort date 10-17, signed count
// 18-20), the same vertex lines, then one survey location per line (I7).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "magscan/geometry/area_polygon.h"

inline constexpr int kAreaKeyLength = 8;
inline constexpr int kAreaCommentLength = 9;


// Columns 1-8 of a header line.
std::string AreaLineKey(std::string_view line);
// The signed vertex count of a header line (columns 18-20); none when unreadable.
std::optional<std::int32_t> AreaLineCount(std::string_view line);
// The sort date of an area file's header line (columns 10-17); none when unreadable.
std::optional<std::int32_t> AreaFileDate(std::string_view line);
// A vertex line; none when either field is unreadable.
std::optional<Vertex> AreaVertexFromLine(std::string_view line);

// Area definition header: key (A8), comment (A9), count (I3).
std::string AreaDefinitionHeaderLine(std::string_view key, std::string_view comment, std::int32_t count);
// Area file header: key (A8), 1X, sort date (I8), count (I3).
std::string AreaFileHeaderLine(std::string_view key, std::int32_t date_sorted, std::int32_t count);
// Vertex line of both files: latitude F7.3, longitude F8.3.
std::string AreaVertexLine(const Vertex& vertex);
// A vertex as the window shows it while an area is loaded: F9.3, F10.3.
std::string AreaVertexWindowLine(const Vertex& vertex);
