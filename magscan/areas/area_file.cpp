#include "magscan/areas/area_file.h"

#include <cstdlib>

#include "magscan/areas/area_definition.h"
#include "magscan/areas/area_lines.h"
#include "magscan/format/fixed_format.h"
#include "magscan/geometry/point_in_polygon.h"

namespace {

// True when every vertex of every criteria polygon lies inside the area.
bool EnclosesCriteria(const DefinedArea& area, const std::vector<AreaPolygon>& polygons) {
    for (const AreaPolygon& polygon : polygons)
        for (const Vertex& vertex : polygon.vertices)
            if (!PointInPolygon(area.count, area.vertices.data(), vertex.lat, vertex.lon)) return false;
    return true;
}

// The first area that encloses the criteria polygons; false when none does or the file fails.
bool FindEnclosingArea(TextInput& arf, const std::vector<AreaPolygon>& polygons, DefinedArea& area,
                       std::vector<std::string>& debug) {
    while (true) {
        if (!ReadAreaHeader(arf, area)) {
            debug.push_back("end of .arf file");
            return false;
        }
        debug.push_back(area.key + fixed::I(area.count, 5) + " arf!");
        if (const int status = ReadAreaVertices(arf, area); status != 0) {
            debug.push_back("ERROR in reading " + area.key + " poly pt, ios=" + fixed::I(status, 4));
            return false;
        }
        if (EnclosesCriteria(area, polygons)) return true;
    }
}

// Reads the area file's header and vertex lines, leaving it at its first location line; false
// when it is damaged or was built from another inventory.
bool PositionAtLocations(TextInput& list, std::int32_t DateSorted, std::vector<std::string>& debug) {
    const auto header = ReadAreaFileHeader(list);
    if (!header) return false;
    if (header->date_sorted != DateSorted) {
        debug.push_back("ERROR, wrong .are file, inv,are dates:" + fixed::I(DateSorted, 9) +
                        fixed::I(header->date_sorted, 9));
        return false;
    }
    return SkipAreaVertices(list, header->count);
}

}  // namespace

std::optional<AreaFileHeader> ReadAreaFileHeader(TextInput& area_file) {
    std::string line;
    if (!area_file.next_line(line)) return std::nullopt;
    const auto date = AreaFileDate(line);
    const auto count = AreaLineCount(line);
    if (!date || !count) return std::nullopt;
    return AreaFileHeader{AreaLineKey(line), *date, *count};
}

bool SkipAreaVertices(TextInput& area_file, std::int32_t count) {
    std::string line;
    for (std::int32_t k = std::abs(count); k > 0; --k)
        if (!area_file.next_line(line) || !AreaVertexFromLine(line)) return false;
    return true;
}

bool FindAreaFile(const SearchPaths& paths, const std::vector<AreaPolygon>& criteria_polygons,
                  std::int32_t DateSorted, TextInput& area_list, std::vector<std::string>& debug) {
    // Without a polygon the search covers the whole globe, which no area list can stand for.
    if (criteria_polygons.empty()) return false;
    TextInput arf;
    if (!arf.open(paths.area_definition())) {
        debug.push_back("ERROR Unable to open .ARF file!");
        return false;
    }
    DefinedArea area;
    const bool found = FindEnclosingArea(arf, criteria_polygons, area, debug);
    arf.close();
    if (!found) return false;
    if (!area_list.open(paths.area_file(area.key))) {
        debug.push_back("ERROR, unable to open " + area.key + ".are, ios=" + fixed::I(kStatusCannotOpen, 4));
        return false;
    }
    if (!PositionAtLocations(area_list, DateSorted, debug)) {
        area_list.close();
        return false;
    }
    debug.push_back("Use AREAS file:" + area.key + ".arf.arf.are!!!");
    return true;
}
