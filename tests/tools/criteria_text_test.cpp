// Polygons drawn in degrees put into the criteria file's form, and the lines written for them.
#include <gtest/gtest.h>

#include "tools/lib/criteria_text.h"

#include <optional>

namespace {

using criteria_tool::CriteriaFormOf;
using criteria_tool::LonLat;
using criteria_tool::Ring;

// A four-vertex ring running from the south-west corner east, then north, then west. Latitudes
// default to 10..20.
Ring Box(double west, double east, double south = 10.0, double north = 20.0) {
    return {{west, south}, {east, south}, {east, north}, {west, north}};
}

// Keeps only the longitudes, the part that differs between the cases below.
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
    // A ring is wrapped when it reaches past 180 from the west; -190..-170 is moved to 170..190,
    // the same as 170..190. Touching 180 exactly, or lying wholly beyond it, stays plain, and the
    // latter comes back as -160..-150. A closing vertex that repeats the first is dropped.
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
        // The second argument is the polygon's number, which the error messages quote.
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
    // Each case must throw builder::InputError. In the second, 1.0004 and 0.0002 round onto 1 and
    // 0 on the grid, which leaves only two distinct vertices. The last case spans -10 to 190 and
    // so crosses both meridians.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {0, 0}}, "polygon 3 has fewer than 3 vertices"},
        {{{0, 0}, {1, 0}, {1.0004, 0.0002}}, "polygon 3 has fewer than 3 distinct vertices on the 0.001-degree grid"},
        {Box(0, 1, 80, 91), "polygon 3: latitude 91.000 lies beyond +-90"},
        {Box(0, 400), "polygon 3: longitude 400.000 lies outside -360..360"},
        {Box(-10, 190),
         "polygon 3 reaches across both the 0-degree and the 180-degree meridian (from -10.000 to 190.000); split "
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

// Vertices go onto the grid the search reports them on: a level edge drawn 0.0003 degree out of
// level becomes level (the point test skips edges rising 0.0005 or less, and would misjudge points
// beside it), vertices that fall together are kept once, and -0.0001 is written as 0.
TEST(CriteriaForm, VerticesOnTheThousandthDegreeGrid) {
    // On the thousandth-degree grid, 50.0001 to 50.0004 all become 50.000. -2.9996 becomes -3.000,
    // repeating the second vertex, so it is dropped. -0.0001 becomes 0.000 and is printed without
    // a sign.
    const Ring ring = {{-6.00004, 50.0001}, {-3.0, 50.0004}, {-2.9996, 50.0003}, {0.0, 50.0002}, {-0.0001, 52.0}};
    const auto polygon = CriteriaFormOf(ring, 1);
    // A group opens with +POLY. Each polygon writes latitude before longitude and ends with 99 0,
    // and one more 99 0 closes the group.
    EXPECT_EQ(criteria_tool::PolyGroupLines({polygon}),
              (std::vector<std::string>{"+POLY", "50.000 -6.000", "50.000 -3.000", "50.000 0.000", "52.000 0.000", "99 0",
                                        "99 0"}));
}

TEST(CriteriaForm, SelfCrossings) {
    struct Case {
        const char* what;
        Ring ring;
        std::optional<LonLat> place;
    };
    // SelfCrossing reports a place where the ring meets itself, or nothing. A vertex lying on
    // another edge and an edge doubling back both count, while vertices in a straight row do not.
    const Case cases[] = {
        {"square", Box(0, 1, 0, 1), std::nullopt},
        {"bow-tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, LonLat{0.5, 0.5}},
        {"vertex on another edge", {{0, 0}, {2, 0}, {2, 1}, {1, 0}, {0, 1}}, LonLat{1, 0}},
        {"spike back along its edge", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}, LonLat{1, 0}},
        {"straight vertices in a row", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, std::nullopt},
        {"closing edge crossed", {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, -1}}, LonLat{1, 0}},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto place = criteria_tool::SelfCrossing(c.ring);
        ASSERT_EQ(place.has_value(), c.place.has_value()) << c.what;
        if (!place) continue;
        EXPECT_NEAR(place->lon, c.place->lon, 1e-9) << c.what;
        EXPECT_NEAR(place->lat, c.place->lat, 1e-9) << c.what;
    }
}

TEST(CriteriaForm, PolyGroupAndWholeFile) {
    const std::vector<criteria_tool::CriteriaPolygon> polygons = {CriteriaFormOf(Box(-5, 5.123456), 1),
                                                                  CriteriaFormOf(Box(175, 185, -20, -10), 2)};
    // 5.123456 is written as 5.123. The wrapped second polygon keeps 175..185 in its lines.
    EXPECT_EQ(criteria_tool::PolyGroupLines(polygons),
              (std::vector<std::string>{"+POLY", "10.000 -5.000", "10.000 5.123", "20.000 5.123", "20.000 -5.000", "99 0",
                                        "-20.000 175.000", "-20.000 185.000", "-10.000 185.000", "-10.000 175.000",
                                        "99 0", "99 0"}));
    // The fields are the key, the title, the data base code and the data base name; the DATA line
    // joins the last two with a space.
    criteria_tool::CriteriaHead head{"AREA1", "Study area", "trk001", "Imported cruises"};
    const auto lines = criteria_tool::CriteriaFileLines(head, {polygons[0]});
    // Only the first seven lines are compared: each section label and its value, then the opening
    // of the polygon group.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
              (std::vector<std::string>{" KEY", "AREA1", " TITL", "Study area", " DATA", "trk001 Imported cruises", "+POLY"}));
    EXPECT_EQ(lines.back(), " END");
    // The ten-character key is refused when the file lines are built.
    head.key = "TOOLONGKEY";
    EXPECT_THROW(criteria_tool::CriteriaFileLines(head, polygons), builder::InputError);
}

}  // namespace
