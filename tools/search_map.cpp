// search_map: a picture of a search: its polygons and the tracks it selected.
#include <iostream>
#include <string>
#include <vector>

#include "magscan/format/fixed_format.h"
#include "tools/lib/survey_input.h"
#include "tools/lib/tool_main.h"
#include "tools/map/map_drawing.h"
#include "tools/results/search_polygons.h"
#include "tools/results/selected_tracks.h"
#include "tools/vector/basemap_lines.h"

namespace {

constexpr const char* kUsage =
    "Usage: search_map [options] RESULTS.mgn INVENTORY.inv CRITERIA.cri OUTPUT.png|OUTPUT.svg\n"
    "  draws the polygons of the criteria file, the track parts the search selected (from the\n"
    "  results file and the inventory it walked), each in its own colour with a legend of survey\n"
    "  identifiers, and a graticule with labelled degrees. The map fits the polygons and tracks; an\n"
    "  area across the 180-degree meridian is drawn in one piece. The format follows OUTPUT's\n"
    "  extension: .png or .svg (which also holds the title and legend as text).\n"
    "options:\n"
    "  --basemap FILE   draw the lines and polygons of FILE (any vector format GDAL/OGR reads) in\n"
    "                   grey under everything\n"
    "  --width PX       picture width in pixels, 300 to 10000 (default 1000)\n"
    "  --title TEXT     the title (default: the search's title and key)\n"
    "example:\n"
    "  search_map --basemap coast.gpkg work/STUDY.mgn inv/trk001.inv work/STUDY.cri STUDY.png\n"
    "exit status: 0 written, 1 an input that cannot be read or an output that cannot be written,\n"
    "  2 wrong arguments.\n";

using builder::UsageError;

// basemap and title stay empty when their options are absent, and Content takes an empty value as
// not given.
struct Arguments {
    std::string results, inventory, criteria, output, basemap, title;
    int width = 1000;
    map_tools::PictureFormat format = map_tools::PictureFormat::Png;
};

// std::stoi throws on text that starts with no number or overflows, which leaves used at 0, and
// trailing characters leave used short of the size, so 'abc' and '1200px' both fail the single
// check below; '1200' gives used 4 and width 1200, accepted.
int WidthOf(const std::string& text) {
    std::size_t used = 0;
    int width = 0;
    try {
        width = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || width < 300 || width > 10000)
        throw UsageError("--width takes a number of pixels from 300 to 10000, not '" + text + "'");
    return width;
}

Arguments Parse(const std::vector<std::string>& args) {
    Arguments parsed;
    std::vector<std::string> files;
    // An option takes the next argument as its value wherever it stands among the file names, even
    // a value that begins with a dash.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--basemap" || arg == "--width" || arg == "--title") {
            // A value option given last has nothing to take.
            if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--basemap") parsed.basemap = value;
            else if (arg == "--width") parsed.width = WidthOf(value);
            else parsed.title = value;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw builder::UnknownOption(arg);
        } else {
            files.push_back(arg);
        }
    }
    // Files are counted only after all options are taken out, so options may come before, between
    // or after them.
    if (files.size() != 4) throw UsageError("expected RESULTS.mgn INVENTORY.inv CRITERIA.cri OUTPUT");
    const auto format = map_tools::PictureFormatOf(files[3]);
    if (!format) throw UsageError(files[3] + ": the output must end in .png or .svg");
    parsed.results = files[0];
    parsed.inventory = files[1];
    parsed.criteria = files[2];
    parsed.output = files[3];
    parsed.format = *format;
    return parsed;
}

map_tools::MapContent Content(const Arguments& parsed) {
    TextInput results;
    if (!results.open(parsed.results)) throw builder::InputError("cannot open the results file " + parsed.results);
    const auto selected = results_tools::ReadSelectedSurveys(results, parsed.inventory);
    map_tools::MapContent content;
    // Fixed-width header fields are trimmed; without --title, a title 'North Sea' and key 'K1'
    // give 'North Sea (K1)'.
    const std::string key(fixed::trimmed(selected.header.search_key));
    content.title = parsed.title.empty() ? std::string(fixed::trimmed(selected.header.title)) + " (" + key + ")"
                                         : parsed.title;
    // The polygons drawn are read from the criteria file, with the results header passed along,
    // not taken from the results file's own polygon list.
    content.polygons = results_tools::CriteriaPolygons(parsed.criteria, selected.header);
    for (const auto& survey : selected.surveys) {
        const std::string id(fixed::trimmed(survey.record.survey_id));
        const std::string keld(fixed::trimmed(survey.record.keld));
        // Legend label: the survey identifier with the KELD number in brackets, or the KELD number
        // alone when the identifier is blank; the line starts go along so separate flight lines
        // are not joined.
        content.tracks.push_back({id.empty() ? keld : id + " (" + keld + ")", survey.track, survey.line_starts});
    }
    // The basemap is read only when --basemap was given.
    if (!parsed.basemap.empty()) content.basemap = vector_tools::ReadBasemapLines(parsed.basemap);
    return content;
}

}  // namespace

int main(int argc, char** argv) {
    return builder::RunTool("search_map", kUsage, argc, argv, [](const std::vector<std::string>& args) {
        const Arguments parsed = Parse(args);
        const map_tools::MapContent content = Content(parsed);
        map_tools::DrawSearchMap(content, parsed.width, parsed.format, parsed.output);
        std::cout << parsed.output << ": " << content.polygons.size() << " polygons, " << content.tracks.size()
                  << " tracks\n";
    });
}
