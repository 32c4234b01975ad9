// Inventories written point by point: the track extent gathered without the points, and the
// streaming writer, which must lay out exactly what the whole-input writer lays out.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_folder.h"
#include "tools/lib/inventory_writer.h"
#include "tools/lib/inventory_stream.h"
#include "tools/lib/track_geometry.h"

namespace {

builder::PointInput At(double lat, double lon, std::int16_t stretch = 0) {
    builder::PointInput point;
    point.lat = static_cast<std::int32_t>(lat * 10000);
    point.lon = static_cast<std::int32_t>(lon * 10000);
    point.stretch = stretch;
    return point;
}

TEST(TrackExtent, CornersOfTracksAcrossEitherMeridian) {
    struct Case {
        std::vector<double> lons;
        std::int16_t west, east;
    };
    const Case cases[] = {
        {{175.5, 179, -178, -165.2}, 175, -165},  // across 180: west corner east of the east one
        {{175.5, 179, 182, 194.8}, 175, -165},    // the same track, longitudes 0..360
        {{-3.5, 2.2}, -4, 3},                     // across 0
        {{-170, 0, 170}, -170, 170},              // wider than half the globe: stays a plain box
        {{-20.5, 30, 200}, -160, 30},             // 200 is 160 west; a plain box
    };
    for (const auto& c : cases) {
        builder::TrackExtent extent;
        for (double lon : c.lons) extent.Add(At(-15, lon));
        const auto corners = extent.corners();
        EXPECT_EQ(corners.lon1, c.west) << c.lons.front();
        EXPECT_EQ(corners.lon2, c.east) << c.lons.front();
    }
    builder::TrackExtent across;
    for (double lon : {175.0, 179.0, -178.0}) across.Add(At(-15, lon));
    EXPECT_EQ(across.squares(), (std::vector<std::int16_t>{3117, 5117}));
    EXPECT_EQ(across.point_count(), 3u);
}

builder::SurveyInput Survey(const std::string& keld, std::vector<builder::PointInput> points) {
    builder::SurveyInput survey;
    survey.keld = keld;
    survey.survey_id = "ID" + keld.substr(6);
    survey.availability = "22200";
    survey.first_year = 1997;
    survey.last_year = 1998;
    survey.header_lines = {"HEADER OF " + keld};
    survey.trk_pairs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    survey.points = std::move(points);
    return survey;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST(InventoryStreamWriter, WritesTheSameFileAsTheWholeInputWriter) {
    builder::InventoryInput input;
    // KELD order differs from input order, a survey without points, points given interleaved.
    input.surveys = {Survey("IMPT0002", {At(10, 170, 0), At(11, 179, 5), At(11, -179, 7)}),
                     Survey("IMPT0001", {}), Survey("IMPT0003", {At(-40, 20, 0), At(-41, 21, 9)})};
    builder::BuildOptions options;
    options.family = builder::Family::Trk;
    options.order = builder::FileOrder::Input;
    options.date_sorted = 20260115;
    std::ostringstream whole;
    builder::WriteInventory(input, options, whole);

    std::vector<builder::TrackExtent> tracks(input.surveys.size());
    for (std::size_t i = 0; i < input.surveys.size(); ++i)
        for (const auto& point : input.surveys[i].points) tracks[i].Add(point);
    test_support::TempFolder folder;
    builder::InventoryStreamWriter writer(folder / "streamed.inv", input.surveys, tracks, options);
    writer.Put(0, input.surveys[0].points[0]);
    writer.Put(2, input.surveys[2].points[0]);
    writer.Put(0, input.surveys[0].points[1]);
    writer.Put(2, input.surveys[2].points[1]);
    writer.Put(0, input.surveys[0].points[2]);
    const auto plan = writer.Finish();
    EXPECT_EQ(plan.header.loceof, 2 + 95 + 92 + 94);
    EXPECT_EQ(Bytes(folder / "streamed.inv"), whole.str());
}

TEST(InventoryStreamWriter, RefusesTracksThatDoNotMatchTheirPlan) {
    const std::vector<builder::SurveyInput> surveys = {Survey("IMPT0001", {})};
    std::vector<builder::TrackExtent> tracks(1);
    tracks[0].Add(At(1, 1));
    tracks[0].Add(At(2, 2));
    test_support::TempFolder folder;
    builder::InventoryStreamWriter writer(folder / "short.inv", surveys, tracks, builder::BuildOptions{});
    writer.Put(0, At(1, 1));
    EXPECT_THROW(writer.Finish(), builder::InputError);
    // The header is written last, so the unfinished file is no inventory the search would read.
    const std::string left = Bytes(folder / "short.inv");
    EXPECT_TRUE(left.size() < 24 || left.substr(0, 24) == std::string(24, '\0'));

    EXPECT_THROW(builder::InventoryStreamWriter(folder / "missing/x.inv", surveys, tracks, builder::BuildOptions{}),
                 builder::InputError);
}

}  // namespace
