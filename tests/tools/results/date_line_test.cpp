// Tracks at the 180-degree meridian: continued longitudes for drawing, parts for GeoJSON.
#include "tools/results/date_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using results_tools::LonLat;

std::string Text(const std::vector<std::vector<LonLat>>& parts) {
    std::ostringstream text;
    for (const auto& part : parts) {
        if (&part != &parts.front()) text << " ";
        text << "[";
        for (const LonLat& p : part) text << " (" << p.lon << " " << p.lat << ")";
        text << " ]";
    }
    return text.str();
}

TEST(SplitAtDateLine, PartsStayOnTheirSides) {
    struct Case {
        const char* name;
        std::vector<LonLat> track;
        std::string parts;
    };
    const std::vector<Case> cases = {
        {"no crossing", {{10, 1}, {20, 2}, {30, 3}}, "[ (10 1) (20 2) (30 3) ]"},
        // From 176 to -177 the step is 7 degrees east; it meets 180 four sevenths of the way.
        {"eastwards", {{172, -17}, {176, -10}, {-177, -3}, {-168, -3}},
         "[ (172 -17) (176 -10) (180 -6) ] [ (-180 -6) (-177 -3) (-168 -3) ]"},
        {"westwards", {{-170, 0}, {170, 10}}, "[ (-170 0) (-180 5) ] [ (180 5) (170 10) ]"},
        {"stored beyond 180", {{178, 0}, {182, 4}}, "[ (178 0) (180 2) ] [ (-180 2) (-178 4) ]"},
        {"back and forth", {{179, 0}, {-179, 2}, {179, 4}},
         "[ (179 0) (180 1) ] [ (-180 1) (-179 2) (-180 3) ] [ (180 3) (179 4) ]"},
        // A point on the meridian ends the part; the other side starts there.
        {"through a point on 180", {{178, 0}, {180, 0}, {-178, 0}}, "[ (178 0) (180 0) ] [ (-180 0) (-178 0) ]"},
        {"ending on 180", {{178, 0}, {180, 0}}, "[ (178 0) (180 0) ]"},
        {"one point", {{5, 5}}, ""},
        {"empty", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(results_tools::SplitAtDateLine(c.track)), c.parts) << c.name;
}

TEST(ContinuedTrack, NoStepSpansMoreThanHalfTheGlobe) {
    EXPECT_EQ(Text({results_tools::ContinuedTrack({{176, 0}, {-177, 0}, {-168, 0}, {170, 0}})}),
              "[ (176 0) (183 0) (192 0) (170 0) ]");
    EXPECT_EQ(Text({results_tools::ContinuedTrack({{-179, 0}, {179, 0}, {190, 0}})}), "[ (-179 0) (-181 0) (-170 0) ]");
}

}  // namespace
