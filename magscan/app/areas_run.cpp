/*
 * Puts one predefined area's polygon into the run's criteria and starts its area file, and lets a
 * polygon search look for a ready-made area file. ReadAreaDefinition checks the key against the
 * database, then loads and shows the vertices while widening the area box. Only after the whole
 * area has been read does it list the ten-degree squares and create the area file through
 * StartAreaFile. UseAreaFile hands the criteria polygons and the sorted date to FindAreaFile,
 * which fills the run's location list.
 */
#include "magscan/app/areas_run.h"

#include <vector>

#include "magscan/app/run.h"
#include "magscan/areas/area_definition.h"
#include "magscan/areas/area_file.h"
#include "magscan/areas/area_lines.h"
#include "magscan/format/captions.h"
#include "magscan/format/fixed_format.h"
#include "magscan/format/search_paths.h"
#include "magscan/geometry/bounding_box.h"
#include "magscan/geometry/ten_degree_squares.h"
#include "platform/text_case.h"

namespace {

void StartAreaFile(Run& run, const std::string& area_key, std::int32_t count, const std::vector<Vertex>& vertices) {
    const std::string path = SearchPaths(run.ctx).new_area_file();
    if (!run.results_file.create(path)) run.box.fail("ERROR, Unable to create the area file " + path, kWierdErrorCaption);
    run.results_file.line(AreaFileHeaderLine(area_key, run.header.DateSorted, count));
    for (const Vertex& vertex : vertices) run.results_file.line(AreaVertexLine(vertex));
}

}  // namespace

void ReadAreaDefinition(Run& run, std::string& AreaKey, GroupFlag& PolygonFlag) {
    AreaKey = platform::lower_case(fixed::A(run.ctx.SearchKey, kAreaKeyLength));
    // Only the first six characters of the key must match the database; the whole key picks the
    // area in the .arf file.
    if (AreaKey.substr(0, 6) != run.ctx.DataBase)
        run.box.fail("SORRY, Search Key(1-6) must match database!", "RERUN THE SEARCH!");
    TextInput arf;
    if (!arf.open(SearchPaths(run.ctx).area_definition()))
        run.box.fail("ERRRRORRRR!, cannot open .arf file!", kAreaErrorCaption);
    run.window.write_line(free_form("AREA POLYGON:"));
    const AreaLoad area = LoadArea(arf, AreaKey);
    // Each vertex read is shown and widens the area box, up to an error.
    std::int32_t point = 0;
    for (const Vertex& vertex : area.vertices) {
        run.window.write_line(AreaVertexWindowLine(vertex));
        ExtendBox(vertex.lat, vertex.lon, run.criteria.AreaBox, ++point);
    }
    if (area.error) throw *area.error;
    arf.close();
    PolygonFlag = GroupFlag::Include;
    // Any earlier polygons are replaced; the sign of the count read, not its size, sets the
    // polygon's second field.
    run.criteria.Polygons.assign(1, AreaPolygon{area.vertices, *area.count < 0});
    ListTenDegreeSquares(run.criteria.AreaBox, run.criteria.SquareCodes);
    // The header gets the signed count, as read.
    StartAreaFile(run, AreaKey, *area.count, area.vertices);
}

bool UseAreaFile(Run& run) {
    std::vector<std::string> debug;
    const bool found =
        FindAreaFile(SearchPaths(run.ctx), run.criteria.Polygons, run.header.DateSorted, run.AreaLocationList, debug);
    // The reasons are gathered on every call but shown only in debug mode.
    if (run.ctx.DebugMode)
        for (const std::string& line : debug) run.window.write_line(free_form(line));
    return found;
}
