// The map's arithmetic from plain numbers: which part of the globe it shows, its frame, the
// graticule and the legend.
#include "tools/map/map_view.h"

#include <gtest/gtest.h>

namespace {

using map_tools::LonLat;
using map_tools::View;

TEST(FitView, CoversTheShapesTheShortWayRound) {
    struct Case {
        const char* name;
        std::vector<std::vector<LonLat>> shapes;
        View expected;
    };
    const std::vector<Case> cases = {
        {"North Sea", {{{-2, 54}, {6, 54}, {6, 61}, {-2, 61}}}, {-2, 6, 54, 61}},
        // A polygon kept in 0..360 and a track continued beyond 180: one Pacific piece.
        {"Pacific", {{{170, -20}, {190, -20}, {190, -10}, {170, -10}}, {{175, -15}, {195, -15}}}, {170, 195, -20, -10}},
        // A track on each side of the meridian, given in -180..180: still one piece, beyond 180.
        {"both sides", {{{171, -12}, {175, -12}}, {{-175, -18}, {-171, -25}}}, {171, 189, -25, -12}},
        // Shapes far apart in longitude leave out the widest empty stretch: here the Pacific.
        {"Atlantic", {{{-65, 20}, {-57, 26}}, {{10, 40}, {12, 41}}}, {-65, 12, 20, 41}},
        {"around the globe",
         {{{-170, 0}, {-50, 1}}, {{50, 2}, {170, 3}}, {{-60, 4}, {60, 5}}, {{160, 0}, {200, 0}}},
         {-180, 180, 0, 5}},
        {"nothing", {}, {-180, 180, -90, 90}},
    };
    for (const Case& c : cases) {
        const View view = map_tools::FitView(c.shapes, 0.0, 0.0);
        EXPECT_DOUBLE_EQ(view.west, c.expected.west) << c.name;
        EXPECT_DOUBLE_EQ(view.east, c.expected.east) << c.name;
        EXPECT_DOUBLE_EQ(view.south, c.expected.south) << c.name;
        EXPECT_DOUBLE_EQ(view.north, c.expected.north) << c.name;
    }
}

TEST(FitView, MarginsStopAtThePolesAndContinueBeyond180) {
    // 10% of a 20-degree span, or the 1-degree least margin for a single point.
    const View pacific = map_tools::FitView({{{-175, 80}, {-165, 88}}}, 0.1, 1.0);
    EXPECT_DOUBLE_EQ(pacific.west, -176);
    EXPECT_DOUBLE_EQ(pacific.east, -164);
    EXPECT_DOUBLE_EQ(pacific.north, 89);
    const View at_meridian = map_tools::FitView({{{-179.5, 0}}}, 0.1, 1.0);
    EXPECT_DOUBLE_EQ(at_meridian.west, 179.5);
    EXPECT_DOUBLE_EQ(at_meridian.east, 181.5);
    EXPECT_TRUE(at_meridian.crosses_date_line());
    const View polar = map_tools::FitView({{{0, -89.5}, {1, -89.5}}}, 0.0, 2.0);
    EXPECT_DOUBLE_EQ(polar.south, -90);
}

TEST(ShiftIntoView, MovesAShapeByWholeTurns) {
    const View pacific{150, 210, -30, 0};
    EXPECT_DOUBLE_EQ(map_tools::ShiftIntoView({{-175, -18}, {-171, -25}}, pacific), 360);
    EXPECT_DOUBLE_EQ(map_tools::ShiftIntoView({{171, -12}}, pacific), 0);
    EXPECT_DOUBLE_EQ(map_tools::ShiftIntoView({{-10, 0}}, View{-20, 20, 0, 1}), 0);
    EXPECT_DOUBLE_EQ(map_tools::ShiftIntoView({{350, 0}}, View{-20, 20, 0, 1}), -360);
}

TEST(FrameOf, KeepsProportionsAndBoundsTheAspect) {
    // At the equator a degree is as wide as it is tall.
    const auto square = map_tools::FrameOf({0, 10, -5, 5}, 500, 0.3, 1.5);
    EXPECT_DOUBLE_EQ(square.height, 500);
    EXPECT_DOUBLE_EQ(square.x(5), 250);
    EXPECT_DOUBLE_EQ(square.y(5), 0);
    // At 60 degrees a degree of longitude is half as wide: 10 degrees by 5 are square.
    const auto north = map_tools::FrameOf({0, 10, 57.5, 62.5}, 400, 0.3, 1.5);
    EXPECT_NEAR(north.height, 400, 1.0);
    // A tall thin view is widened east-west around its middle.
    const auto tall = map_tools::FrameOf({0, 1, -10, 10}, 300, 0.3, 1.5);
    EXPECT_DOUBLE_EQ(tall.height, 450);
    EXPECT_NEAR(tall.view.west + tall.view.east, 1.0, 1e-9);
    EXPECT_NEAR(tall.view.east - tall.view.west, 20 / 1.5, 1e-6);
    // A flat one is widened north-south, within the poles.
    const auto flat = map_tools::FrameOf({-180, 180, 85, 89}, 1000, 0.3, 1.5);
    EXPECT_LE(flat.view.north, 90);
    EXPECT_GE(flat.height, 300);
}

TEST(Graticule, StepLinesAndLabels) {
    struct StepCase {
        double span;
        double step;
    };
    for (const StepCase& c : std::vector<StepCase>{{8, 1}, {9, 2}, {0.3, 0.05}, {70, 10}, {100, 15}, {360, 45}, {1000, 90}})
        EXPECT_DOUBLE_EQ(map_tools::GraticuleStep(c.span, 8), c.step) << c.span;

    EXPECT_EQ(map_tools::GraticuleLines(-7.5, 12, 5), (std::vector<double>{-5, 0, 5, 10}));
    EXPECT_EQ(map_tools::GraticuleLines(165, 195, 15), (std::vector<double>{165, 180, 195}));

    struct LabelCase {
        double value, step;
        const char* latitude;
        const char* longitude;
    };
    for (const LabelCase& c : std::vector<LabelCase>{{20, 5, "20°N", "20°E"},
                                                     {-65, 5, "65°S", "65°W"},
                                                     {0, 1, "0°", "0°"},
                                                     {180, 15, "180°N", "180°"},
                                                     {190, 10, "190°N", "170°W"},
                                                     {-180, 10, "180°S", "180°"},
                                                     {-12.5, 0.5, "12.5°S", "12.5°W"},
                                                     {359.75, 0.25, "359.75°N", "0.25°W"}}) {
        EXPECT_EQ(map_tools::LatitudeLabel(c.value, c.step), c.latitude) << c.value;
        EXPECT_EQ(map_tools::LongitudeLabel(c.value, c.step), c.longitude) << c.value;
    }
}

TEST(FitLegend, ShowsWhatFitsAndCountsTheRest) {
    struct Case {
        std::size_t entries, rows, shown, more;
    };
    for (const Case& c : std::vector<Case>{{3, 10, 3, 0}, {10, 10, 10, 0}, {11, 10, 9, 2}, {500, 40, 39, 461}}) {
        const auto fit = map_tools::FitLegend(c.entries, c.rows);
        EXPECT_EQ(fit.shown, c.shown) << c.entries << " in " << c.rows;
        EXPECT_EQ(fit.more, c.more) << c.entries << " in " << c.rows;
    }
    EXPECT_EQ(map_tools::MoreLabel(461), "... and 461 more");
}

}  // namespace
