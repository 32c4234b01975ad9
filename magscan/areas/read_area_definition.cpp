// The AREAS run's polygon: the area named by the search key, read from the area definition file,
// becomes the search's only polygon and starts the area file. The area file is created only once
// the whole area has been read, so a run that fails leaves no empty area file and keeps an
// earlier one of the same name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "magscan/areas/area_files.h"
#include "magscan/areas/area_lines.h"
#include "magscan/geometry/bounding_box.h"
#include "magscan/geometry/ten_degree_squares.h"
#include "magscan/geometry/vertex_bounds.h"
#include "magscan/format/fixed_format.h"
#include "magscan/app/run.h"
#include "platform/text_case.h"

namespace {

constexpr const char* kAreaErrorCaption = "WHAT-YOU-DOIN?";

[[noreturn]] void FailAtLine(Run& run, const TextInput& arf, std::size_t line_number, std::string_view what) {
    std::string message = "ERROR, ";
    message.append(what).append(" in ").append(arf.path()).append(" line ").append(std::to_string(line_number));
    run.box.fail(message, kAreaErrorCaption);
}

// Reads lines up to the header whose key is `area_key` and gives its vertex count. Every line is
// taken as a possible header (vertex lines leave the count columns blank); a line whose count
// cannot be read ends the search like the end of the file.
std::optional<std::int32_t> SkipToArea(TextInput& arf, const std::string& area_key) {
    std::string line;
    while (arf.next_line(line)) {
        const auto count = AreaLineCount(line);
        if (!count) return std::nullopt;
        if (AreaLineKey(line) == area_key) return count;
    }
    return std::nullopt;
}

Vertex ReadVertex(Run& run, TextInput& arf) {
    std::string line;
    if (!arf.next_line(line)) FailAtLine(run, arf, arf.line_number() + 1, "missing area vertex");
    const auto vertex = AreaVertexFromLine(line);
    if (!vertex) FailAtLine(run, arf, arf.line_number(), "unreadable area vertex");
    if (const auto problem = VertexOffTheGlobe(vertex->lat, vertex->lon))
        FailAtLine(run, arf, arf.line_number(), "area vertex " + *problem);
    return *vertex;
}

// The |count| vertices after the header, each echoed to the window and added to AreaBox.
std::vector<Vertex> ReadVertices(Run& run, TextInput& arf, std::int32_t count) {
    std::vector<Vertex> vertices;
    const std::int32_t total = count < 0 ? -count : count;
    for (std::int32_t k = 1; k <= total; ++k) {
        const Vertex vertex = ReadVertex(run, arf);
        run.window.write_line(AreaVertexWindowLine(vertex));
        ExtendBox(vertex.lat, vertex.lon, run.criteria.AreaBox, k);
        vertices.push_back(vertex);
    }
    return vertices;
}

void StoreArea(CriteriaSet& criteria, std::int32_t count, const std::vector<Vertex>& vertices) {
    criteria.Polygons.assign(1, AreaPolygon{vertices, count < 0});
    ListTenDegreeSquares(criteria.AreaBox, criteria.SquareCodes);
}

void StartAreaFile(Run& run, const std::string& area_key, std::int32_t count, const std::vector<Vertex>& vertices) {
    const std::string path = run.ctx.PathWork + run.ctx.key() + ".are";
    if (!run.results_file.create(path)) run.box.fail("ERROR, Unable to create the area file " + path, "WIERD ERROR!");
    run.results_file.line(AreaFileHeaderLine(area_key, run.header.DateSorted, count));
    for (const Vertex& vertex : vertices) run.results_file.line(AreaVertexLine(vertex));
}

}  // namespace

void ReadAreaDefinition(Run& run, std::string& AreaKey, GroupFlag& PolygonFlag) {
    AreaKey = platform::lower_case(fixed::A(run.ctx.SearchKey, kAreaKeyLength));
    if (AreaKey.substr(0, 6) != run.ctx.DataBase)
        run.box.fail("SORRY, Search Key(1-6) must match database!", "RERUN THE SEARCH!");
    TextInput arf;
    if (!arf.open(run.ctx.PathInv + run.ctx.DataBase + ".arf"))
        run.box.fail("ERRRRORRRR!, cannot open .arf file!", kAreaErrorCaption);
    run.window.write_line(free_form("AREA POLYGON:"));
    const auto count = SkipToArea(arf, AreaKey);
    if (!count) run.box.fail("ERROR!, cannot find .arf key:" + AreaKey, kAreaErrorCaption);
    const std::vector<Vertex> vertices = ReadVertices(run, arf, *count);
    arf.close();
    PolygonFlag = GroupFlag::Include;
    StoreArea(run.criteria, *count, vertices);
    StartAreaFile(run, AreaKey, *count, vertices);
}
