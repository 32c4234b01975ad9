// criteria_from_vector: the polygons of a GIS vector file as the POLY group of a criteria file.
#include <iostream>
#include <string>
#include <vector>

#include "tools/lib/criteria_text.h"
#include "tools/vector/vector_polygons.h"
#include "tools/lib/tool_main.h"

namespace {

constexpr const char* kUsage =
    "Usage: criteria_from_vector [options] VECTOR_FILE\n"
    "  writes the polygons of VECTOR_FILE (any vector format GDAL/OGR reads: GeoJSON, Shapefile,\n"
    "  GeoPackage, KML, ...) as the POLY group of a criteria file, from \"+POLY\" to the closing\n"
    "  \"99 0\" lines, on standard output. Coordinates are reprojected to WGS84 when the file has\n"
    "  another coordinate reference system; each part of a multipolygon is a polygon of its own;\n"
    "  a polygon split at the 180-degree meridian is joined again. A polygon with more vertices\n"
    "  than a criteria polygon holds (999, or 99 across the 180-degree meridian) is simplified;\n"
    "  the tolerance used is shown on standard error. Vertices are written on the 0.001-degree\n"
    "  grid the search reports them on; a polygon that crosses itself there is refused. For\n"
    "  each polygon, the largest distance between the outline written and the one drawn is shown.\n"
    "options:\n"
    "  --layer NAME            read only this layer\n"
    "  --drop-holes            leave the holes of polygons out instead of refusing them\n"
    "  --make-valid            repair a polygon that crosses itself (it may become several)\n"
    "  --key KEY               write a whole criteria file for the search KEY (up to 8 characters)\n"
    "  --title TITLE           its title (up to 24 characters)\n"
    "  --data-base CODE        its data base code (up to 6 characters)\n"
    "  --data-base-name NAME   its data base name (up to 48 characters)\n";

using builder::UsageError;

// read goes to ReadSourceRings, convert to CriteriaPolygons, and head is used only when a whole
// file is written.
struct Arguments {
    vector_tools::ReadOptions read;
    vector_tools::ConvertOptions convert;
    criteria_tool::CriteriaHead head;
    std::string path;
};

// Options and the file may come in any order; an option that takes a value takes the next argument
// whatever it is, so "--title -x" sets the title to "-x".
Arguments parse(const std::vector<std::string>& args) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--drop-holes") {
            parsed.read.drop_holes = true;
        } else if (arg == "--make-valid") {
            parsed.convert.make_valid = true;
        } else if (arg == "--layer" || arg == "--key" || arg == "--title" || arg == "--data-base" ||
                   arg == "--data-base-name") {
            // i + 1 == args.size() means the option is the last argument, with no value after it.
            if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
            const std::string& value = args[++i];
            // A repeated option keeps its last value.
            if (arg == "--layer") parsed.read.layer = value;
            else if (arg == "--key") parsed.head.key = value;
            else if (arg == "--title") parsed.head.title = value;
            else if (arg == "--data-base") parsed.head.data_base = value;
            else parsed.head.data_base_name = value;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // Needs at least two characters, so a lone "-" is taken as the file's path.
            throw builder::UnknownOption(arg);
        } else if (parsed.path.empty()) {
            // The first plain argument is the file; a second one is refused on the next branch.
            parsed.path = arg;
        } else {
            throw UsageError("expected one VECTOR_FILE");
        }
    }
    // Checked after the loop, so the file may come before or after the options.
    if (parsed.path.empty()) throw UsageError("expected VECTOR_FILE");
    return parsed;
}

// Any one head field switches to a whole criteria file; for example, --title alone gives a whole
// file with an empty key.
bool WholeFile(const criteria_tool::CriteriaHead& head) {
    return !head.key.empty() || !head.title.empty() || !head.data_base.empty() || !head.data_base_name.empty();
}

}  // namespace

int main(int argc, char** argv) {
    return builder::RunTool("criteria_from_vector", kUsage, argc, argv, [](const std::vector<std::string>& args) {
        const Arguments parsed = parse(args);
        // The rings are read first and converted afterwards; both steps get builder::Notes() for
        // their notes.
        const auto polygons = vector_tools::CriteriaPolygons(vector_tools::ReadSourceRings(parsed.path, parsed.read, builder::Notes()),
                                                             parsed.convert, builder::Notes());
        // Without head fields only the POLY group is written, from "+POLY" to its closing lines.
        const auto lines = WholeFile(parsed.head) ? criteria_tool::CriteriaFileLines(parsed.head, polygons)
                                                  : criteria_tool::PolyGroupLines(polygons);
        // One line per element, each ended with '\n', on standard output.
        for (const auto& line : lines) std::cout << line << '\n';
    });
}
