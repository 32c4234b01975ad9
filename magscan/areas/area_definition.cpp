/*
 * Reads areas from an area definition file by key. LoadArea scans header by header for one key,
 * then checks each vertex it reads against the globe. ReadAreaHeader and ReadAreaVertices read the
 * file one area at a time, and the vertex reader returns a status number instead of an error.
 * Every reader moves the file forward, so each call continues where the previous one stopped.
 */
#include "magscan/areas/area_definition.h"

#include <cstdlib>
#include <string_view>

#include "magscan/areas/area_lines.h"
#include "magscan/format/captions.h"
#include "magscan/geometry/vertex_bounds.h"

namespace {

SearchError ErrorAtLine(const TextInput& file, std::size_t line_number, std::string_view what) {
    std::string message = "ERROR, ";
    message.append(what).append(" in ").append(file.path()).append(" line ").append(std::to_string(line_number));
    return SearchError(message, std::string(kAreaErrorCaption));
}

// Reads lines up to the header whose key is `area_key` and gives its vertex count.
std::optional<std::int32_t> SkipToArea(TextInput& file, const std::string& area_key) {
    std::string line;
    while (file.next_line(line)) {
        const auto count = AreaLineCount(line);
        // A line whose count cannot be read ends the search as not found; it is not skipped.
        if (!count) return std::nullopt;
        if (AreaLineKey(line) == area_key) return count;
    }
    return std::nullopt;
}

}  // namespace

AreaLoad LoadArea(TextInput& file, const std::string& area_key) {
    AreaLoad load;
    load.count = SkipToArea(file, area_key);
    if (!load.count) {
        load.error = SearchError("ERROR!, cannot find .arf key:" + area_key, std::string(kAreaErrorCaption));
        return load;
    }
    std::string line;
    // The count is signed and its magnitude is the number of vertex lines, so -4 and 4 both read
    // four lines.
    for (std::int32_t k = std::abs(*load.count); k > 0; --k) {
        if (!file.next_line(line)) {
            // The line that could not be read would have been the next one, hence the line number
            // plus one.
            load.error = ErrorAtLine(file, file.line_number() + 1, "missing area vertex");
            return load;
        }
        const auto vertex = AreaVertexFromLine(line);
        if (!vertex) {
            load.error = ErrorAtLine(file, file.line_number(), "unreadable area vertex");
            return load;
        }
        if (const auto problem = VertexOffTheGlobe(vertex->lat, vertex->lon)) {
            load.error = ErrorAtLine(file, file.line_number(), "area vertex " + *problem);
            return load;
        }
        load.vertices.push_back(*vertex);
    }
    return load;
}

bool ReadAreaHeader(TextInput& file, DefinedArea& area) {
    std::string line;
    if (!file.next_line(line)) return false;
    const auto count = AreaLineCount(line);
    if (!count) return false;
    area.key = AreaLineKey(line);
    area.count = static_cast<std::int16_t>(*count);  // three columns always fit
    return true;
}

int ReadAreaVertices(TextInput& file, DefinedArea& area) {
    // Cleared first so that, after a failed read, the vector holds only this area's vertices and
    // none from the area before.
    area.vertices.clear();
    std::string line;
    for (int k = std::abs(area.count); k > 0; --k) {
        if (!file.next_line(line)) return kStatusEndOfFile;
        const auto vertex = AreaVertexFromLine(line);
        if (!vertex) return kStatusUnreadable;
        area.vertices.push_back(*vertex);
    }
    return 0;
}
