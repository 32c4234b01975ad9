/*
 * Builds a finished search's map data and downloads, each from its results file read together with
 * its inventory. SelectedTracksJson returns a FeatureCollection with one MultiLineString feature
 * per selected survey, carrying its keld, survey, years and header text. The search polygons sit
 * in a separate "polygons" member. ExportNames lists the four files offered for a key, and
 * MakeExport builds one of them in the search folder on first request and returns its path from
 * then on.
 */
#include "talven/search_exports.h"

#include <filesystem>
#include <sstream>

#include "magscan/format/fixed_format.h"
#include "magscan/inventory/inventory_file.h"
#include "magscan/inventory/inventory_layout.h"
#include "tools/map/map_drawing.h"
#include "tools/results/date_line.h"
#include "tools/results/selected_tracks.h"
#include "tools/vector/survey_layer.h"

namespace talven {
namespace {

// Throws runtime_error when the results file cannot be opened.
results_tools::SelectedSurveys ReadSelected(const std::string& results_path, const std::string& inventory_path) {
    TextInput results;
    if (!results.open(results_path)) throw std::runtime_error("cannot open the results file " + results_path);
    return results_tools::ReadSelectedSurveys(results, inventory_path);
}

std::string Trimmed(std::string_view text) { return std::string(fixed::trimmed(text)); }

}  // namespace

Json SelectedTracksJson(const std::string& results_path, const std::string& inventory_path) {
    const auto selected = ReadSelected(results_path, inventory_path);
    InventoryFile inventory;
    // Hyd inventories have their own record length; every other family uses the common one.
    const int record_length =
        selected.family == Family::Hyd ? inventory_layout::kHydRecordLength : inventory_layout::kRecordLength;
    if (!inventory.open(inventory_path, record_length)) throw std::runtime_error("cannot open " + inventory_path);
    Json features = Json::array();
    for (const auto& survey : selected.surveys) {
        Json parts = Json::array();
        // Each flight line apart, each split where it crosses the 180-degree meridian.
        for (const auto& flight_line : results_tools::TrackLines(survey.track, survey.line_starts)) {
            for (const auto& part : results_tools::SplitAtDateLine(flight_line)) {
                Json line = Json::array();
                for (const auto& point : part) line.push_back({point.lon, point.lat});
                parts.push_back(line);
            }
        }
        HeaderText text;
        inventory.read_header_text(survey.record.location, text);
        // The header keeps only the non-blank lines, trimmed, each ended by a newline.
        std::string header;
        for (const auto& line : text) {
            const std::string trimmed = Trimmed(line);
            if (!trimmed.empty()) header += trimmed + "\n";
        }
        features.push_back({{"type", "Feature"},
                            {"geometry", {{"type", "MultiLineString"}, {"coordinates", parts}}},
                            {"properties",
                             {{"keld", Trimmed(survey.record.keld)},
                              {"survey", Trimmed(survey.record.survey_id)},
                              {"first_year", survey.first_year},
                              {"last_year", survey.last_year},
                              {"header", header}}}});
    }
    // Each polygon becomes an array of [lon, lat] vertices, kept outside "features".
    Json polygons = Json::array();
    for (const auto& polygon : selected.polygons) {
        Json ring = Json::array();
        for (const auto& vertex : polygon.vertices) ring.push_back({vertex.lon, vertex.lat});
        polygons.push_back(ring);
    }
    return {{"type", "FeatureCollection"}, {"features", features}, {"polygons", polygons}};
}

// MakeExport picks the format by these extensions.
std::vector<std::string> ExportNames(const std::string& key) {
    return {key + ".gpkg", key + ".geojson", key + ".png", key + ".svg"};
}

std::string MakeExport(const suite::WorkFolder& work, const std::string& key, const std::string& name,
                       const std::string& inventory_path, const std::string& title) {
    const std::string path = work.search_folder(key) + name;
    // An export that already exists is returned as is, without being rebuilt.
    if (std::filesystem::is_regular_file(path)) return path;
    const auto selected = ReadSelected(work.results(key), inventory_path);
    // Made under another name first, so that a download never gets half a file.
    const std::string extension = std::filesystem::path(name).extension().string();
    // The partial file is named "making" plus the extension, in the same search folder, so the
    // rename below replaces in place.
    const std::string partial = work.search_folder(key) + "making" + extension;
    std::ostringstream notes;
    if (const auto format = vector_tools::VectorFormatOf(name)) {
        vector_tools::WriteSurveyLayer(partial, *format, selected, notes);
    } else if (const auto picture = map_tools::PictureFormatOf(name)) {
        map_tools::MapContent content;
        // The map title is "TITLE (KEY)", or just the key when there is no title.
        content.title = title.empty() ? key : title + " (" + key + ")";
        content.polygons = selected.polygons;
        for (const auto& survey : selected.surveys) {
            const std::string id = Trimmed(survey.record.survey_id), keld = Trimmed(survey.record.keld);
            // Each track is labelled "ID (KELD)", or only the keld when the survey identifier is
            // blank.
            content.tracks.push_back({id.empty() ? keld : id + " (" + keld + ")", survey.track, survey.line_starts});
        }
        map_tools::DrawSearchMap(content, 1000, *picture, partial);
    } else {
        // An unknown name throws before anything is written.
        throw std::runtime_error("no download is called " + name);
    }
    std::filesystem::rename(partial, path);
    return path;
}

}  // namespace talven
