// A ready-made area file for a polygon search: the first predefined area enclosing every criteria
// vertex lends its list of survey locations to the walk, provided its area file was built from
// this inventory. Every problem falls back silently to the whole inventory; only DebugMode tells
// why.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "magscan/areas/area_files.h"
#include "magscan/areas/area_lines.h"
#include "magscan/geometry/point_in_polygon.h"
#include "magscan/format/fixed_format.h"
#include "magscan/app/run.h"

namespace {

// Status codes shown in the debug lines.
constexpr int kStatusEndOfFile = -1;
constexpr int kStatusUnreadable = 1;
constexpr int kStatusCannotOpen = 2;

// One area of the area definition file. The vertex store grows with the area, so an area may
// have as many vertices as its count field can give.
struct Area {
    std::string key;
    std::int16_t count = 0;
    std::vector<Vertex> vertices;
};

void Debug(Run& run, std::string_view text) {
    if (run.ctx.DebugMode) run.window.write_line(free_form(text));
}

// The next area's header line; false at the end of the file or on an unreadable count.
bool ReadAreaHeader(TextInput& arf, Area& area) {
    std::string line;
    if (!arf.next_line(line)) return false;
    const auto count = AreaLineCount(line);
    if (!count) return false;
    area.key = AreaLineKey(line);
    area.count = static_cast<std::int16_t>(*count);  // three columns always fit
    return true;
}

// The area's vertex lines; 0 when all were read, else the status code of the failed read.
int ReadAreaVertices(TextInput& arf, Area& area) {
    area.vertices.clear();
    std::string line;
    for (int k = std::abs(area.count); k > 0; --k) {
        if (!arf.next_line(line)) return kStatusEndOfFile;
        const auto vertex = AreaVertexFromLine(line);
        if (!vertex) return kStatusUnreadable;
        area.vertices.push_back(*vertex);
    }
    return 0;
}

// True when every vertex of every criteria polygon lies inside the area.
bool EnclosesCriteria(const Area& area, const CriteriaSet& criteria) {
    for (const AreaPolygon& polygon : criteria.Polygons)
        for (const Vertex& vertex : polygon.vertices)
            if (!PointInPolygon(area.count, area.vertices.data(), vertex.lat, vertex.lon)) return false;
    return true;
}

// The first area that encloses the criteria polygons; false when none does or the file fails.
bool FindEnclosingArea(Run& run, TextInput& arf, Area& area) {
    while (true) {
        if (!ReadAreaHeader(arf, area)) {
            Debug(run, "end of .arf file");
            return false;
        }
        Debug(run, area.key + fixed::I(area.count, 5) + " arf!");
        if (const int status = ReadAreaVertices(arf, area); status != 0) {
            Debug(run, "ERROR in reading " + area.key + " poly pt, ios=" + fixed::I(status, 4));
            return false;
        }
        if (EnclosesCriteria(area, run.criteria)) return true;
    }
}

// Reads the area file's header and vertex lines, leaving it at its first location line; false
// when it is damaged or was built from another inventory.
bool PositionAtLocations(Run& run, TextInput& list) {
    std::string line;
    if (!list.next_line(line)) return false;
    const auto date = AreaFileDate(line);
    const auto count = AreaLineCount(line);
    if (!date || !count) return false;
    if (*date != run.header.DateSorted) {
        Debug(run, "ERROR, wrong .are file, inv,are dates:" + fixed::I(run.header.DateSorted, 9) + fixed::I(*date, 9));
        return false;
    }
    for (int k = std::abs(*count); k > 0; --k)
        if (!list.next_line(line) || !AreaVertexFromLine(line)) return false;
    return true;
}

bool OpenAreaFile(Run& run, const std::string& key) {
    TextInput& list = run.AreaLocationList;
    if (!list.open(run.ctx.PathInv + key + ".are")) {
        Debug(run, "ERROR, unable to open " + key + ".are, ios=" + fixed::I(kStatusCannotOpen, 4));
        return false;
    }
    if (!PositionAtLocations(run, list)) {
        list.close();
        return false;
    }
    Debug(run, "Use AREAS file:" + key + ".arf.arf.are!!!");
    return true;
}

}  // namespace

bool FindAreaFile(Run& run) {
    // Without a polygon the search covers the whole globe, which no area list can stand for.
    if (run.criteria.PolygonCount() == 0) return false;
    TextInput arf;
    if (!arf.open(run.ctx.PathInv + run.ctx.DataBase + ".arf")) {
        Debug(run, "ERROR Unable to open .ARF file!");
        return false;
    }
    Area area;
    const bool found = FindEnclosingArea(run, arf, area);
    arf.close();
    return found && OpenAreaFile(run, area.key);
}
