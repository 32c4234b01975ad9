// Bounding boxes across the meridians, 10-degree squares, the shift of wrapped polygons and the
// crossing-number test.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "magscan/geometry/area_polygon.h"
#include "magscan/geometry/bounding_box.h"
#include "magscan/geometry/point_in_polygon.h"
#include "magscan/geometry/ten_degree_squares.h"
#include "tests/magscan/support/polygon_values.h"


namespace {

struct Point {
    float lat;
    float lon;
};

// Feeds the points to ExtendBox in order, with a counter starting at 1, so the first point is seen
// with k = 1; the cases below depend on that order, as when 180 as the first point stays 180.
BoundingBox BoxOf(const std::vector<Point>& points) {
    BoundingBox box;
    std::int32_t k = 0;
    for (const auto& p : points) ExtendBox(p.lat, p.lon, box, ++k);
    return box;
}

// Sets the edges directly rather than through ExtendBox, so the square listings below can be given
// edges ExtendBox would not produce, such as a west edge above 180 or NaN longitudes.
BoundingBox Box(float min_lat, float max_lat, float west, float east, bool wrapped = false) {
    BoundingBox box;
    box.MinLat = min_lat;
    box.MaxLat = max_lat;
    box.West = west;
    box.East = east;
    box.Wrapped = wrapped;
    return box;
}

// Starts from an empty vector because ListTenDegreeSquares adds to whatever codes it is given.
std::vector<std::int16_t> Squares(const BoundingBox& box) {
    std::vector<std::int16_t> codes;
    ListTenDegreeSquares(box, codes);
    return codes;
}

// The squares of one 10-degree band across all 36 columns.
std::set<std::int16_t> WholeBand(int lat) {
    std::set<std::int16_t> codes;
    // Stepping from -180 to 170 in tens gives the band's 36 columns, each named by SquareCode at
    // its south-west corner.
    for (int lon = -180; lon < 180; lon += 10) codes.insert(SquareCode(lat, lon));
    return codes;
}

// A code is quadrant * 1000 + band * 100 + column; real squares use quadrants 1, 3, 5 and 7, bands
// 0 to 8 and columns 0 to 17, so 5817 splits into quadrant 5, band 8 and column 17.
bool IsWmoSquare(std::int16_t code) {
    const int quadrant = code / 1000, band = code / 100 % 10, column = code % 100;
    return (quadrant == 1 || quadrant == 3 || quadrant == 5 || quadrant == 7) && band <= 8 && column <= 17;
}

}  // namespace

TEST(ExtendBox, BoxesAcrossTheMeridians) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        float west, east;
        bool wrapped;
    };
    // A box across 180 alone comes out wrapped, with its east edge above 180 (170 to 190); one
    // that spans both 0 and 180 falls back to the full -180 to 180 unwrapped; and 200 is folded to
    // -160.
    const Case cases[] = {
        {"across 180", {{10, 170}, {10, -170}, {20, -170}, {20, 170}}, 170, 190, true},
        {"across 0 and 180", {{10, -10}, {10, 10}, {10, 170}, {20, -170}}, -180, 180, false},
        {"across 0 only", {{10, -10}, {10, 10}, {20, 10}, {20, -10}}, -10, 10, false},
        {"longitude above 180 folded", {{10, 200}, {20, 210}}, -160, -150, false},
        {"180 after a western point is -180", {{0, -170}, {0, 180}}, -180, -170, false},
        {"180 as the first point stays 180", {{0, 180}, {0, 170}}, 170, 180, false},
    };
    for (const auto& c : cases) {
        const BoundingBox box = BoxOf(c.points);
        EXPECT_EQ(box.West, c.west) << c.name;
        EXPECT_EQ(box.East, c.east) << c.name;
        EXPECT_EQ(box.Wrapped, c.wrapped) << c.name;
    }
    // Latitude limits take the extremes whatever the order of the points: -5 arrives second and 25
    // last.
    const BoundingBox box = BoxOf({{10, 170}, {-5, -170}, {25, -170}});
    EXPECT_EQ(box.MaxLat, 25.0f);
    EXPECT_EQ(box.MinLat, -5.0f);
}

TEST(ExtendBox, EachBoxKeepsItsOwnState) {
    // A box across 0 degrees must not change how a second box across 180 degrees grows.
    BoundingBox across_zero, across_180;
    const Point zero[] = {{10, -10}, {10, 10}, {20, 10}, {20, -10}};
    const Point antimeridian[] = {{30, 170}, {30, -170}, {40, -170}, {40, 170}};
    // Interleaving the two boxes' calls shows that nothing carries over from one box to the other
    // between calls.
    for (int k = 0; k < 4; ++k) {
        ExtendBox(zero[k].lat, zero[k].lon, across_zero, k + 1);
        ExtendBox(antimeridian[k].lat, antimeridian[k].lon, across_180, k + 1);
    }
    EXPECT_TRUE(across_180.Wrapped);
    EXPECT_EQ(across_180.West, 170.0f);
    EXPECT_EQ(across_180.East, 190.0f);
    EXPECT_FALSE(across_zero.Wrapped);
    EXPECT_EQ(across_zero.West, -10.0f);
    EXPECT_EQ(across_zero.East, 10.0f);
}

TEST(SquareCode, QuadrantCorners) {
    struct Case {
        int lat, lon;
        std::int16_t code;
    };
    // Quadrant 1 is north and east, 3 south and east, 5 south and west, 7 north and west; band and
    // column count tens of degrees away from the equator and the prime meridian, so (-20, 10) is
    // band 1, column 1 of quadrant 3, which is 3101.
    const Case cases[] = {
        {0, 0, 1000},     {80, 170, 1817},  {30, 120, 1312},  {-10, 0, 3000},  {-90, 170, 3817},
        {-20, 10, 3101},  {-10, -10, 5000}, {-90, -180, 5817}, {-20, -20, 5101}, {0, -10, 7000},
        {80, -180, 7817}, {10, -180, 7117},
    };
    for (const auto& c : cases) EXPECT_EQ(SquareCode(c.lat, c.lon), c.code) << c.lat << "," << c.lon;
}

TEST(ListTenDegreeSquares, EdgesWithTolerance) {
    using Codes = std::vector<std::int16_t>;
    struct Case {
        const char* name;
        BoundingBox box;
        Codes codes;
    };
    // An edge 0.005 degrees past a ten-degree line still counts as on it, but one 0.1 past adds
    // the neighbouring square; a box with equal south and north edges lists nothing.
    const Case cases[] = {
        {"30..35, 120..125", Box(30, 35, 120, 125), {1312}},
        {"south edge within tolerance", Box(29.995f, 35, 120, 125), {1312}},
        {"south edge beyond tolerance", Box(29.9f, 35, 120, 125), {1212, 1312}},
        {"north edge within tolerance", Box(30, 40.005f, 120, 125), {1312}},
        {"wrapped 170..190", Box(10, 20, 170, 190, true), {1117, 7117}},
        {"wrapped from the meridian itself", Box(10, 20, 180, 190, true), {7117}},
        {"wrapped to 360, west edge beyond 180 folded", Box(10, 20, 340, 360, true), {7101, 7100}},
        {"south-west", Box(-15, -5, -15, -5), {5101, 5001, 5100, 5000}},
        {"south-east", Box(-15, -5, 5, 15), {3100, 3000, 3101, 3001}},
        {"equal south and north edges", Box(30, 30, 120, 125), {}},
        {"empty box", BoundingBox{}, {}},
    };
    // Comparing whole vectors makes the order of the listed codes part of each expectation.
    for (const auto& c : cases) EXPECT_EQ(Squares(c.box), c.codes) << c.name;
}

TEST(ListTenDegreeSquares, BoxesOnTheMeridianGoOnceAroundTheGlobe) {
    struct Case {
        const char* name;
        BoundingBox box;
    };
    const Case cases[] = {
        {"west and east 180", Box(10, 20, 180, 180)},
        {"west and east -180", Box(10, 20, -180, -180)},
        {"equal edges elsewhere", Box(10, 20, 120, 120)},
        {"all longitudes", Box(10, 20, -180, 180)},
    };
    // A box whose west edge equals its east edge is read as going once round the globe, so each of
    // these lists the 36 squares of its band, with none repeated.
    for (const auto& c : cases) {
        const auto codes = Squares(c.box);
        EXPECT_EQ(std::set<std::int16_t>(codes.begin(), codes.end()), WholeBand(10)) << c.name;
        EXPECT_EQ(codes.size(), 36u) << c.name;
    }
}

TEST(ListTenDegreeSquares, NeverMoreThanTheGlobesSquares) {
    const BoundingBox boxes[] = {
        Box(-90, 90, -180, 180),
        Box(-90, 90, 0, 360, true),
        Box(-1e30f, 1e30f, -1e30f, 1e30f),
        Box(-90, 90, std::nanf(""), std::nanf("")),
    };
    // Boxes larger than the globe, or with NaN longitudes, still list only real codes, and no more
    // than the globe's 648 squares (18 bands by 36 columns).
    for (const auto& box : boxes) {
        auto codes = Squares(box);
        ListTenDegreeSquares(box, codes);  // a second call adds nothing
        EXPECT_LE(codes.size(), 648u);
        for (auto code : codes) EXPECT_TRUE(IsWmoSquare(code)) << code;
    }
    EXPECT_EQ(Squares(boxes[0]).size(), 648u);
}

TEST(ListTenDegreeSquares, KeepsCodesAlreadyListed) {
    std::vector<std::int16_t> codes = {1312, 7000};
    ListTenDegreeSquares(Box(20, 35, 120, 125), codes);
    // Codes already present keep their places; 1312 is not added again, so only 1212 is appended.
    EXPECT_EQ(codes, (std::vector<std::int16_t>{1312, 7000, 1212}));
}

TEST(ShiftWrappedPolygons, MovesOnlyWrappedPolygons) {
    std::vector<AreaPolygon> polygons = Polygons({3, 1, -10, 2, -20, 3, 5, -2, 4, -170, 5, 170, 2, 6, -1, 7, -2});
    ShiftWrappedPolygons(polygons);
    // Only the polygon given with the negative count of -2 changes: its negative longitude -170
    // moves up by 360 to 190, while the other polygons keep their negative longitudes.
    EXPECT_EQ(Flat(polygons), (std::vector<float>{3, 1, -10, 2, -20, 3, 5, -2, 4, 190, 5, 170, 2, 6, -1, 7, -2}));
}

TEST(PointInPolygon, CrossingNumberWithItsBoundaryRules) {
    // A square with an extra vertex in the middle of its west side.
    const Vertex square[] = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        const char* name;
        float lat, lon;
        bool inside;
    };
    const Case cases[] = {
        {"centre, level with the side's middle vertex", 5, 5, true},
        {"on the west side: crossing at its own longitude", 5, 0, false},
        {"on the east side", 5, 10, true},
        {"on the south side: lower ends excluded", 0, 5, false},
        {"on the north side: upper ends included", 10, 5, true},
        {"west of the square", 5, -1, false},
        {"east of the square", 5, 11, false},
        {"north of the square", 11, 5, false},
    };
    for (const auto& c : cases) EXPECT_EQ(PointInPolygon(5, square, c.lat, c.lon), c.inside) << c.name;
    // A count of zero tests no edges, so even the centre of the square is outside.
    EXPECT_FALSE(PointInPolygon(0, square, 5, 5));

    const Vertex triangle[] = {{0, 0}, {10, 10}, {0, 20}};
    // At latitude 5 the edge from (0, 0) to (10, 10) crosses at longitude 5, so the point (5, 5)
    // lies exactly on that crossing, counts as outside, and 5.01 just east of it counts as inside.
    const Case sloped[] = {
        {"inside", 5, 10, true},
        {"west of the sloped edge", 5, 4, false},
        {"on the sloped edge's crossing", 5, 5, false},
        {"just east of it", 5, 5.01f, true},
        {"east of the far edge", 5, 16, false},
    };
    for (const auto& c : sloped) EXPECT_EQ(PointInPolygon(3, triangle, c.lat, c.lon), c.inside) << c.name;
}

TEST(PointInPolygon, MovesTheTestedLongitudeIntoThePolygonsRange) {
    const Vertex west_of_date_line[] = {{10, -170}, {10, -150}, {20, -150}, {20, -170}};
    const Vertex wrapped[] = {{10, 170}, {10, 355}, {20, 355}, {20, 170}};
    struct Case {
        const char* name;
        std::int16_t count;
        const Vertex* vertices;
        float lon;
        bool inside;
    };
    // Against unwrapped vertices, a longitude above 180 is tested 360 lower, so 200 is tested at
    // -160; a negative count marks the vertices as wrapped, so -10 is tested at 350, inside 170 to
    // 355.
    const Case cases[] = {
        {"200 is tested at -160", 4, west_of_date_line, 200, true},
        {"-160 itself", 4, west_of_date_line, -160, true},
        {"160 stays 160", 4, west_of_date_line, 160, false},
        {"-10 against a wrapped polygon is tested at 350", -4, wrapped, -10, true},
        {"-10 against the same vertices unwrapped", 4, wrapped, -10, false},
        {"180 against a wrapped polygon", -4, wrapped, 180, true},
    };
    for (const auto& c : cases) EXPECT_EQ(PointInPolygon(c.count, c.vertices, 15, c.lon), c.inside) << c.name;
}
