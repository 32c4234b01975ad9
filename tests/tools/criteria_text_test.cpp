// Polygons drawn in degrees put into the criteria file's form, and the lines written for them.
#include <gtest/gtest.h>

#include "tools/lib/criteria_text.h"

namespace {

using criteria_tool::CriteriaFormOf;
using criteria_tool::LonLat;
using criteria_tool::Ring;

Ring Box(double west, double east, double south = 10.0, double north = 20.0) {
    return {{west, south}, {east, south}, {east, north}, {west, north}};
}

std::vector<double> Longitudes(const criteria_tool::CriteriaPolygon& polygon) {
    std::vector<double> lons;
    for (const LonLat& vertex : polygon.vertices) lons.push_back(vertex.lon);
    return lons;
}

TEST(CriteriaForm, PlainAndWrappedPolygons) {
    struct Case {
        const char* what;
        Ring ring;
        bool wrapped;
        std::vector<double> lons;
    };
    Ring closed = Box(-5, 5);
    closed.push_back(closed.front());
    const Case cases[] = {
        {"plain", Box(-5, 5), false, {-5, 5, 5, -5}},
        {"closed ring, first vertex repeated", closed, false, {-5, 5, 5, -5}},
        {"longitudes beyond 180", Box(170, 190), true, {170, 190, 190, 170}},
        {"longitudes below -180", Box(-190, -170), true, {170, 190, 190, 170}},
        {"touching 180 from the west only", Box(170, 180), false, {170, 180, 180, 170}},
        {"wholly beyond 180 is plain", Box(200, 210), false, {-160, -150, -150, -160}},
        // An edge 180 degrees of longitude or longer gets a vertex in its middle, so the search
        // does not take it for a jump across the 180-degree meridian.
        {"wider than half the globe", Box(-100, 100), false, {-100, 0, 100, 100, 0, -100}},
    };
    for (const auto& c : cases) {
        const auto polygon = CriteriaFormOf(c.ring, 1);
        EXPECT_EQ(polygon.wrapped, c.wrapped) << c.what;
        EXPECT_EQ(Longitudes(polygon), c.lons) << c.what;
    }
}

TEST(CriteriaForm, PolygonsTheSearchCannotReadBackAreRefused) {
    struct Case {
        Ring ring;
        std::string message;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {0, 0}}, "polygon 3 has fewer than 3 vertices"},
        {Box(0, 1, 80, 91), "polygon 3: latitude 91.00000 lies beyond +-90"},
        {Box(0, 400), "polygon 3: longitude 400.00000 lies outside -360..360"},
        {Box(-10, 190),
         "polygon 3 reaches across both the 0-degree and the 180-degree meridian (from -10.00000 to 190.00000); split "
         "it at one of them"},
    };
    for (const auto& c : cases) {
        try {
            CriteriaFormOf(c.ring, 3);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const builder::InputError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(CriteriaForm, PolyGroupAndWholeFile) {
    const std::vector<criteria_tool::CriteriaPolygon> polygons = {CriteriaFormOf(Box(-5, 5.123456), 1),
                                                                  CriteriaFormOf(Box(175, 185, -20, -10), 2)};
    EXPECT_EQ(criteria_tool::PolyGroupLines(polygons),
              (std::vector<std::string>{"+POLY", "10.00000 -5.00000", "10.00000 5.12346", "20.00000 5.12346",
                                        "20.00000 -5.00000", "99 0", "-20.00000 175.00000", "-20.00000 185.00000",
                                        "-10.00000 185.00000", "-10.00000 175.00000", "99 0", "99 0"}));
    criteria_tool::CriteriaHead head{"AREA1", "Study area", "trk001", "Imported cruises"};
    const auto lines = criteria_tool::CriteriaFileLines(head, {polygons[0]});
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
              (std::vector<std::string>{" KEY", "AREA1", " TITL", "Study area", " DATA", "trk001 Imported cruises", "+POLY"}));
    EXPECT_EQ(lines.back(), " END");
    head.key = "TOOLONGKEY";
    EXPECT_THROW(criteria_tool::CriteriaFileLines(head, polygons), builder::InputError);
}

}  // namespace
