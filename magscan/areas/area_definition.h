#pragma once
// The area definition file (.arf) of an inventory: predefined areas, each a header line (area key
// in columns 1-8, a comment in 9-17, the signed vertex count in 18-20) followed by one line per
// vertex (latitude in columns 1-7, longitude in 8-15, three implied decimals).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "magscan/format/search_error.h"
#include "magscan/format/text_files.h"
#include "magscan/geometry/area_polygon.h"

// What the definition of one area gave: its signed vertex count (none when the key was not
// found), the vertices read, and the error that ended the reading, if one did.
struct AreaLoad {
    std::optional<std::int32_t> count;
    std::vector<Vertex> vertices;
    std::optional<SearchError> error;
};

// Reads the area whose key is `area_key` (all 8 characters) and its vertices. Every line up to it
// is taken as a possible header (vertex lines leave the count columns blank); the end of the file,
// or a line whose count cannot be read, before the key is found is the not-found error. A vertex
// line that is missing, cannot be read or lies off the globe is an error naming the file and line.
AreaLoad LoadArea(TextInput& area_definition, const std::string& area_key);

// One area of the file as FindAreaFile reads it.
struct DefinedArea {
    std::string key;
    std::int16_t count = 0;
    std::vector<Vertex> vertices;
};

// The status of a failed read, as the debug lines show it.
inline constexpr int kStatusEndOfFile = -1;
inline constexpr int kStatusUnreadable = 1;
inline constexpr int kStatusCannotOpen = 2;

// The next area's header line; false at the end of the file or on an unreadable count.
bool ReadAreaHeader(TextInput& area_definition, DefinedArea& area);
// The area's vertex lines; 0 when all were read, else the status of the failed read.
int ReadAreaVertices(TextInput& area_definition, DefinedArea& area);
