/*
 * Reads the surveys a search selected. ReadSelectedSurveys learns the family from the results
 * file, opens the inventory with that family's record length, and Read turns each survey record
 * into a SelectedSurvey. For each record, Survey checks that the inventory block at its location
 * holds the same survey and copies the block's years, miles and component counts.
 * ReadSelectedTrack then collects the track points within the selected records, the flight-line
 * starts and the miles inside the results file's polygons. Each survey keeps its line in the
 * results file for error messages.
 */
#include "tools/results/selected_tracks.h"

#include <algorithm>
#include <cstdlib>

#include "magscan/format/search_error.h"
#include "magscan/geometry/polygon_screen.h"
#include "magscan/inventory/inventory_codec.h"
#include "magscan/inventory/inventory_file.h"
#include "magscan/inventory/track_mileage.h"
#include "tools/lib/survey_input.h"

namespace results_tools {

namespace {

constexpr std::string_view kInputCaption = "INPUT ERROR";

int RecordLengthOf(Family family) {
    return family == Family::Hyd ? inventory_layout::kHydRecordLength : inventory_layout::kRecordLength;
}

// The header names the family; a "trk" file keeps its 20 flags, which only that reading takes.
ResultsFileContent ReadResults(TextInput& results, Family& family) {
    // The first reading serves only to learn the data base from the header. The file must be
    // rewound before the second, family-specific reading.
    family = FamilyOf(ReadResultsFile(results, Family::Aro).header.data_base);
    results.rewind();
    return ReadResultsFile(results, family);
}

// The header line and one line per polygon vertex come first.
std::size_t FirstSurveyLine(const std::vector<AreaPolygon>& polygons) {
    std::size_t line = 2;
    for (const AreaPolygon& polygon : polygons) line += polygon.vertices.size();
    return line;
}

// The miles of the points' stretches inside the polygons, by the search's own measure; without
// polygons, of all of them. `points` are point records ended by the point that ends a track.
std::array<float, 6> InsideMiles(const std::vector<std::uint8_t>& points, const std::vector<AreaPolygon>& polygons) {
    // Trailing bytes short of a whole record are not counted.
    const auto count = static_cast<std::int64_t>(points.size() / inventory_layout::kRecordLength);
    if (!polygons.empty()) {
        const PolygonScreen screen(polygons);
        TrackMeasure measure(screen);
        measure.take(points.data(), count);
        return measure.result().slots;
    }
    std::array<float, 6> miles{};
    // Without polygons every stretch counts. Stretches are held in tenths; slot 0 sums them all,
    // and slots 1 to 5 add a stretch when that code character is '2' or '3'. The last record,
    // which ends the track, adds nothing.
    for (std::int64_t i = 0; i + 1 < count; ++i) {
        const TrackPoint point = DecodeTrackPoint(points.data() + i * inventory_layout::kRecordLength);
        const float stretch = static_cast<float>(point.stretch) / 10.0f;
        miles[0] += stretch;
        for (int c = 1; c < 6; ++c)
            if (point.code[c] == '2' || point.code[c] == '3') miles[c] += stretch;
    }
    return miles;
}

// The track points whose record lies within the selected part, where its flight lines begin, and
// its miles inside the polygons.
void ReadSelectedTrack(InventoryFile& inventory, const SurveyRecordFields& record,
                       const std::vector<AreaPolygon>& polygons, SelectedSurvey& survey) {
    TrackPoint point;
    std::vector<std::uint8_t> records;
    for (std::int32_t n = 1;; ++n) {
        inventory.read_track_point(record.location, n, point);
        if (point.ends_track()) break;
        // A point outside the selected record range is skipped, and reading goes on to the end of
        // the track rather than stopping there.
        if (point.record < record.first_record || point.record > record.last_record) continue;
        // A line-start mark on the first kept point adds no entry, so line_starts never holds 0.
        if (point.code[0] == builder::kLineStartMark && !survey.track.empty())
            survey.line_starts.push_back(survey.track.size());
        // Coordinates are stored in ten-thousandths of a degree.
        survey.track.push_back({point.lon / 10000.0, point.lat / 10000.0});
        // Each kept point is re-encoded into a buffer of whole records, so the miles are measured
        // over the kept points only.
        records.resize(records.size() + inventory_layout::kRecordLength);
        EncodeTrackPoint(point, records.data() + records.size() - inventory_layout::kRecordLength);
    }
    // The end-of-track point read last is appended because InsideMiles expects the records to end
    // with it.
    records.resize(records.size() + inventory_layout::kRecordLength);
    EncodeTrackPoint(point, records.data() + records.size() - inventory_layout::kRecordLength);  // the end
    survey.inside_miles = InsideMiles(records, polygons);
}

SelectedSurvey Survey(InventoryFile& inventory, Family family, const SurveyRecordFields& record, std::size_t line,
                      const std::string& results_path, const std::vector<AreaPolygon>& polygons) {
    const BlockHead head = inventory.read_block_head(record.location);
    // On a mismatch, the error gives the results line, the location and both survey identifiers.
    if (head.keld != record.keld)
        throw SearchError("ERROR in results file " + results_path + " line " + std::to_string(line) + ": survey " +
                              record.keld + " is not at location " + std::to_string(record.location) + " of " +
                              inventory.path() + " (it holds " + head.keld + ")",
                          std::string(kInputCaption));
    const BlockBody body = inventory.read_block_body(record.location, family);
    SelectedSurvey survey;
    survey.record = record;
    survey.results_line = line;
    survey.date_added = head.date_added();
    survey.availability = head.availability;
    survey.first_year = body.first_year;
    survey.last_year = body.last_year;
    survey.track_miles = body.miles[0];
    if (family == Family::Trk) {
        // Index 0 of the body arrays is the whole track (track_miles). The five components are
        // indices 1 to 5, and they are filled only for the Trk family.
        for (std::size_t c = 0; c < 5; ++c) {
            survey.component_records[c] = body.digital_records[c + 1];
            survey.component_miles[c] = body.miles[c + 1];
        }
    }
    ReadSelectedTrack(inventory, record, polygons, survey);
    return survey;
}

SelectedSurveys Read(TextInput& results, InventoryFile& inventory, Family family, ResultsFileContent content) {
    SelectedSurveys selected;
    selected.header = std::move(content.header);
    selected.family = family;
    selected.polygons = std::move(content.polygons);
    std::size_t line = FirstSurveyLine(selected.polygons);
    // Surveys follow the polygon lines, one per line, so the counter gives each survey its own
    // results line.
    for (const SurveyRecordFields& record : content.surveys)
        selected.surveys.push_back(Survey(inventory, family, record, line++, results.path(), selected.polygons));
    return selected;
}

}  // namespace

const std::array<std::string_view, 5>& ComponentNames(Family family) {
    static constexpr std::array<std::string_view, 5> kAeromagnetic = {
        "total_field", "xyz_components", "dhz_components", "residual_field", "radiometrics"};
    static constexpr std::array<std::string_view, 5> kTrack = {
        "bathymetry", "magnetics", "gravity", "single_channel_seismic", "cdp_seismic"};
    // Every family except Trk gets the aeromagnetic names.
    return family == Family::Trk ? kTrack : kAeromagnetic;
}

std::vector<std::vector<LonLat>> TrackLines(const std::vector<LonLat>& track, const std::vector<std::size_t>& line_starts) {
    std::vector<std::vector<LonLat>> lines;
    std::size_t begin = 0;
    for (std::size_t start : line_starts) {
        if (start > begin && start < track.size()) lines.emplace_back(track.begin() + begin, track.begin() + start);
        begin = std::max(begin, start);
    }
    if (begin < track.size()) lines.emplace_back(track.begin() + begin, track.end());
    return lines;
}

SelectedSurveys ReadSelectedSurveys(TextInput& results, const std::string& inventory_path) {
    Family family = Family::Other;
    ResultsFileContent content = ReadResults(results, family);
    InventoryFile inventory;
    // The inventory is opened with the record length of the family the results header names, since
    // Hyd records have their own length.
    if (!inventory.open(inventory_path, RecordLengthOf(family)))
        throw SearchError("cannot open the inventory " + inventory_path, std::string(kInputCaption));
    return Read(results, inventory, family, std::move(content));
}

}  // namespace results_tools
