// criteria_from_vector round trips: polygons drawn in GIS files made here, turned into criteria
// files, must come back from a search as the same polygons (through the polygon records the
// search writes to its results file).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <regex>
#include <sstream>

#include "tests/e2e/program_runner.h"

namespace {

using test_support::read_file;
using test_support::TempFolder;

// Latitude comes first, as in the results file and the criteria lines; Ring swaps the pair into
// GeoJSON's (lon, lat) order.
struct Vertex {
    double lat, lon;
};
// A polygon as the search keeps it: longitudes 0..360 and a negative count when it is wrapped.
struct Polygon {
    std::vector<Vertex> vertices;
    // Set from the sign of the vertex count that PolygonRecords reads, so a record with a count of
    // -4 gives a wrapped polygon.
    bool wrapped = false;
};

// Wraps geometry text, pasted in verbatim and unchecked, into a Feature with empty properties.
std::string Feature(const std::string& geometry) {
    return R"({"type":"Feature","properties":{},"geometry":)" + geometry + "}";
}

// Joins features with commas; a non-empty crs adds a named "crs" member, which the Web Mercator
// test uses to make the program reproject.
std::string Collection(const std::vector<std::string>& features, const std::string& crs = "") {
    std::string text = R"({"type":"FeatureCollection",)";
    if (!crs.empty()) text += R"("crs":{"type":"name","properties":{"name":")" + crs + R"("}},)";
    text += R"("features":[)";
    for (std::size_t i = 0; i < features.size(); ++i) text += (i ? "," : "") + features[i];
    return text + "]}";
}

// A GeoJSON ring of (lon, lat) positions.
std::string Ring(const std::vector<Vertex>& vertices, bool close = true) {
    std::ostringstream text;
    // Seventeen significant digits let every double be read back exactly, so the large projected
    // Mercator coordinates lose nothing on the way to the file.
    text.precision(17);
    text << "[";
    for (std::size_t i = 0; i < vertices.size(); ++i) text << (i ? "," : "") << "[" << vertices[i].lon << "," << vertices[i].lat << "]";
    // GeoJSON closes a ring by repeating its first position; passing close=false writes an open
    // ring to show the program accepts one.
    if (close) text << ",[" << vertices[0].lon << "," << vertices[0].lat << "]";
    return text.str() + "]";
}

// The polygon records of a results file: latitude F7.3, longitude F8.3, polygon number, signed
// vertex count and vertex number (I3 each).
std::vector<Polygon> PolygonRecords(const std::string& results) {
    std::vector<Polygon> polygons;
    std::istringstream lines(results);
    std::string line;
    std::getline(lines, line);  // the header record
    // Records are exactly 24 characters; reading stops at the first line of another length or at a
    // line starting with 99999999, so the polygon records must come straight after the header.
    while (std::getline(lines, line) && line.size() == 24 && line.rfind("99999999", 0) != 0) {
        // Columns 15-17 hold the polygon number and 18-20 the signed count; the vertex number in
        // 21-23 is not read.
        const int number = std::stoi(line.substr(15, 3));
        const int count = std::stoi(line.substr(18, 3));
        // A new polygon starts whenever the number passes the count so far, which relies on
        // polygons numbered 1, 2, … in order: numbers 1,1,1,2 start the second polygon at the
        // fourth record.
        if (number > static_cast<int>(polygons.size())) polygons.push_back({{}, count < 0});
        polygons.back().vertices.push_back({std::stod(line.substr(0, 7)), std::stod(line.substr(7, 8))});
    }
    return polygons;
}

// The largest distance from a vertex of `from` to the edges of the ring `to`, in degrees as a plane.
double DirectedDistance(const std::vector<Vertex>& from, const std::vector<Vertex>& to) {
    // The largest of the per-vertex nearest distances; taken both ways it gives the Hausdorff-like
    // distance the simplification test compares against.
    double largest = 0.0;
    for (const Vertex& p : from) {
        double nearest = 1e9;
        for (std::size_t i = 0; i < to.size(); ++i) {
            const Vertex& a = to[i];
            // The modulo closes the ring, so the last vertex joins back to the first.
            const Vertex& b = to[(i + 1) % to.size()];
            const double dx = b.lon - a.lon, dy = b.lat - a.lat;
            // t projects p onto the edge and is clamped to the segment: for p = (lat 1, lon 0.5)
            // and the edge (0,0)-(0,1), dx = 1, dy = 0, t = 0.5 and the distance is 1.
            const double t = std::clamp(((p.lon - a.lon) * dx + (p.lat - a.lat) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            nearest = std::min(nearest, std::hypot(p.lon - a.lon - t * dx, p.lat - a.lat - t * dy));
        }
        largest = std::max(largest, nearest);
    }
    return largest;
}

// The same ring, starting anywhere and running either way, to the results file's 3 decimals.
bool SameRing(const std::vector<Vertex>& expected, const std::vector<Vertex>& actual) {
    // The program may start the ring at another vertex or reverse it, so every start and both
    // directions are tried.
    const std::size_t n = expected.size();
    if (actual.size() != n) return false;
    const auto near = [](const Vertex& a, const Vertex& b) {
        // 0.0006 covers the half step of 0.0005 lost when coordinates are rounded to three
        // decimals, plus floating-point error.
        return std::abs(a.lat - b.lat) < 0.0006 && std::abs(a.lon - b.lon) < 0.0006;
    };
    for (std::size_t start = 0; start < n; ++start)
        for (int step : {1, -1}) {
            bool same = true;
            for (std::size_t i = 0; i < n && same; ++i)
                same = near(expected[i], actual[(start + n + step * static_cast<long>(i) % static_cast<long>(n)) % n]);
            if (same) return true;
        }
    return false;
}

// Used only in failure messages.
std::string Text(const std::vector<Vertex>& vertices) {
    std::ostringstream text;
    for (const auto& v : vertices) text << "(" << v.lat << " " << v.lon << ") ";
    return text.str();
}

class CriteriaFromVector : public ::testing::Test {
protected:
    // An inventory built from an empty file gives magscan a database to search, so the search runs
    // with no tracks and its results file holds only the header and the polygon records.
    void SetUp() override {
        folder.make_folder("inv");
        folder.make_folder("work");
        folder.write("empty.txt", "");
        const auto built = e2e::Run(folder, "inventory_builder", {"empty.txt", "inv", "aro001"});
        ASSERT_EQ(built.status, 0) << built.errors;
    }

    // Converts `file` into the criteria file of the search AREA1, runs the search and returns the
    // polygons it recorded.
    std::vector<Polygon> RoundTrip(const std::string& file, const std::vector<std::string>& options = {}) {
        std::vector<std::string> args = {"--key", "AREA1", "--title", "Round trip", "--data-base", "aro001"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(file);
        // Kept in the fixture so tests can check the converter's standard error and ExpectPolygons
        // can print the criteria text on failure.
        converted = e2e::Run(folder, "criteria_from_vector", args);
        EXPECT_EQ(converted.status, 0) << converted.errors;
        // The converter writes the criteria file to standard output; it is saved under the key
        // given by --key so magscan finds it.
        folder.write("work/AREA1.cri", converted.window);
        e2e::Run(folder, "magscan", {"aro001", "AREA1", "inv", "work"});
        // A SEARCH.FIN starting with END shows the search ran to its end; otherwise the polygon
        // records would be missing or partial.
        EXPECT_EQ(read_file(folder / "work/AREA1/SEARCH.FIN").substr(0, 6), "END   ") << converted.window;
        return PolygonRecords(read_file(folder / "work/AREA1.mgn"));
    }

    void ExpectPolygons(const std::vector<Polygon>& actual, const std::vector<Polygon>& expected) {
        // ASSERT rather than EXPECT, so the loop below never indexes past the shorter vector.
        ASSERT_EQ(actual.size(), expected.size()) << converted.window;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].wrapped, expected[i].wrapped) << "polygon " << i + 1;
            EXPECT_TRUE(SameRing(expected[i].vertices, actual[i].vertices))
                << "polygon " << i + 1 << ": expected " << Text(expected[i].vertices) << "\ngot " << Text(actual[i].vertices);
        }
    }

    TempFolder folder;
    e2e::Outcome converted;
};

// Latitude 54 to 61, longitude -2 to 6, listed in (lat, lon) order like every Vertex.
const std::vector<Vertex> kNorthSea = {{54, -2}, {54, 6}, {61, 6}, {61, -2}};
const std::vector<Vertex> kTriangle = {{-35, 18}, {-30, 25}, {-38, 28.5}};

TEST_F(CriteriaFromVector, PlainPolygonAndMultipolygonInGeoJsonAndKml) {
    folder.write("plain.geojson", Collection({Feature(R"({"type":"Polygon","coordinates":[)" + Ring(kNorthSea) + "]}")}));
    ExpectPolygons(RoundTrip("plain.geojson"), {{kNorthSea, false}});

    // A multipolygon gives one polygon per part; the second ring is left open.
    folder.write("multi.geojson",
                 Collection({Feature(R"({"type":"MultiPolygon","coordinates":[[)" + Ring(kNorthSea) + "],[" +
                                     Ring(kTriangle, false) + "]]}")}));
    ExpectPolygons(RoundTrip("multi.geojson"), {{kNorthSea, false}, {kTriangle, false}});

    folder.write("area.kml", R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document><Placemark><name>area</name><Polygon><outerBoundaryIs><LinearRing>
<coordinates>18,-35 25,-30 28.5,-38 18,-35</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark></Document></kml>)");
    ExpectPolygons(RoundTrip("area.kml"), {{kTriangle, false}});
}

TEST_F(CriteriaFromVector, PolygonsAcrossTheMeridianSplitOrBeyond180) {
    // Split at 180 as GeoJSON asks: two parts of one feature, joined again.
    const std::vector<Vertex> east = {{-20, 170}, {-20, 180}, {-10, 180}, {-10, 170}};
    const std::vector<Vertex> west = {{-20, -180}, {-20, -170}, {-10, -170}, {-10, -180}};
    folder.write("split.geojson", Collection({Feature(R"({"type":"MultiPolygon","coordinates":[[)" + Ring(east) + "],[" +
                                                      Ring(west) + "]]}")}));
    // The western part's -180..-170 comes back as 180..190, so the two parts become one polygon
    // marked wrapped.
    const Polygon joined = {{{-20, 170}, {-20, 190}, {-10, 190}, {-10, 170}}, true};
    ExpectPolygons(RoundTrip("split.geojson"), {joined});

    // The same area drawn with longitudes beyond 180, as a sloped quadrilateral.
    const std::vector<Vertex> beyond = {{-20, 172.5}, {-21, 188}, {-9, 185.25}, {-10, 175}};
    folder.write("beyond.geojson", Collection({Feature(R"({"type":"Polygon","coordinates":[)" + Ring(beyond) + "]}")}));
    // A polygon already drawn past 180 keeps its vertices and is only marked wrapped.
    ExpectPolygons(RoundTrip("beyond.geojson"), {{beyond, true}});
}

TEST_F(CriteriaFromVector, WebMercatorIsReprojected) {
    // The projected easting is stored in the lat field and the northing in lon, so that Ring,
    // which writes lon then lat, emits (x, y) in Mercator order.
    const auto mercator = [](const Vertex& v) {
        constexpr double kRadius = 6378137.0;
        const double lat = v.lat * std::numbers::pi / 180.0;
        return Vertex{kRadius * std::log(std::tan(std::numbers::pi / 4 + lat / 2)), kRadius * v.lon * std::numbers::pi / 180.0};
    };
    std::vector<Vertex> projected;
    for (const auto& v : kNorthSea) projected.push_back(mercator(v));
    folder.write("mercator.geojson", Collection({Feature(R"({"type":"Polygon","coordinates":[)" + Ring(projected) + "]}")},
                                                "urn:ogc:def:crs:EPSG::3857"));
    // Reprojected back, the vertices must lie within SameRing's 0.0006 of the degrees they started
    // from.
    ExpectPolygons(RoundTrip("mercator.geojson"), {{kNorthSea, false}});

    // Coordinates no place on Earth has are refused before the reprojection, which would take
    // hours over them.
    folder.write("far.geojson",
                 Collection({Feature(R"({"type":"Polygon","coordinates":[[[5,0],[100000,0],[1e46,100000],[0,0]]]})")},
                            "urn:ogc:def:crs:EPSG::3857"));
    // Exit status 1 with the layer's name and feature number; no criteria are written.
    const auto far = e2e::Run(folder, "criteria_from_vector", {"far.geojson"});
    EXPECT_EQ(far.status, 1);
    EXPECT_EQ(far.errors, "criteria_from_vector: layer far, feature 0: coordinates beyond any place on Earth (above "
                          "1000000000 in the layer's units), not reprojected\n");
}

TEST_F(CriteriaFromVector, TooManyVerticesAreSimplifiedWithinAShownTolerance) {
    // A circle of radius 5 degrees drawn with 1500 vertices.
    std::vector<Vertex> circle;
    // 1500 vertices are more than the 999 the test allows to be kept, which forces simplification.
    for (int i = 0; i < 1500; ++i) {
        const double angle = 2 * std::numbers::pi * i / 1500;
        circle.push_back({40 + 5 * std::sin(angle), 10 + 5 * std::cos(angle)});
    }
    folder.write("circle.geojson", Collection({Feature(R"({"type":"Polygon","coordinates":[)" + Ring(circle) + "]}")}));
    const auto polygons = RoundTrip("circle.geojson");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(converted.errors, match,
                                 std::regex(R"(polygon 1: 1500 vertices simplified to (\d+) within a tolerance of ([0-9.]+) degrees\n)"
                                            R"(polygon 1: written within ([0-9.]+) degrees of the outline drawn\n)")))
        << converted.errors;
    const std::size_t kept = std::stoul(match[1]);
    const double tolerance = std::stod(match[2]);
    // At most 999 kept, and more than 100, so the circle is neither left too large nor collapsed.
    EXPECT_LE(kept, 999u);
    EXPECT_GT(kept, 100u);
    EXPECT_GT(tolerance, 0.0);
    EXPECT_LT(tolerance, 0.01);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].vertices.size(), kept);
    // Simplification only drops vertices and never moves them, so each kept one is still 5 degrees
    // from the centre (40, 10).
    for (const auto& v : polygons[0].vertices)  // every kept vertex lies on the circle
        EXPECT_NEAR(std::hypot(v.lat - 40, v.lon - 10), 5.0, 0.001);
    // The distance shown against one worked out here, vertex by edge both ways.
    const double shown = std::stod(match[3]);
    // The distance is printed to 4 decimals, so it must match the value computed here to within
    // 0.00006.
    EXPECT_NEAR(shown, std::max(DirectedDistance(circle, polygons[0].vertices), DirectedDistance(polygons[0].vertices, circle)),
                0.00006);
    // The slack of 0.0008 allows for the rounding of the written vertices to the 0.001-degree
    // grid.
    EXPECT_LE(shown, tolerance + 0.0008);
}

// Vertices 5 decimals apart from a level line, as simplified coastlines hold them: written on the
// 0.001-degree grid, no edge is left that the point test would skip, and the search warns of none.
TEST_F(CriteriaFromVector, NoNearlyFlatEdgesAreWritten) {
    // On the 0.001-degree grid, 50.00012 and 50.00041 both become 50.000, so the southern edges
    // come out level.
    const std::vector<Vertex> coast = {{50.00012, -6}, {50.00041, -4.5}, {50.00019, -3}, {50.0004, 0},
                                       {52.00031, 0},  {52.00002, -3},   {52.00033, -6}};
    folder.write("coast.geojson", Collection({Feature(R"({"type":"Polygon","coordinates":[)" + Ring(coast) + "]}")}));
    const auto polygons = RoundTrip("coast.geojson");
    ASSERT_EQ(polygons.size(), 1u);
    const auto& written = polygons[0].vertices;
    ASSERT_EQ(written.size(), 7u);
    for (std::size_t i = 0; i < written.size(); ++i) {
        const double rise = std::abs(written[i].lat - written[(i + 1) % written.size()].lat);
        // A rise must be either exactly zero or at least one grid step; a rise in between is the
        // near-level edge the search would warn of.
        EXPECT_TRUE(rise == 0.0 || rise > 0.0009) << i << ": " << rise;
    }
    // The first and fifth vertices, as written into the criteria text, one per line.
    for (const std::string& line : {std::string("50.000 -6.000"), std::string("52.000 0.000")})
        EXPECT_NE(converted.window.find("\n" + line + "\n"), std::string::npos) << converted.window;
    const auto search = e2e::Run(folder, "magscan", {"aro001", "AREA1", "inv", "work"});
    EXPECT_EQ(search.errors.find("warning"), std::string::npos) << search.errors;
    // The same vertices as drawn give the search's warnings.
    std::string drawn = " KEY\nAREA1\n+POLY\n";
    // std::to_string writes six decimals, keeping the small rises that the converter removes.
    for (const Vertex& v : coast) drawn += std::to_string(v.lat) + " " + std::to_string(v.lon) + "\n";
    folder.write("work/AREA1.cri", drawn + "99 0\n99 0\n END\n");
    const auto warned = e2e::Run(folder, "magscan", {"aro001", "AREA1", "inv", "work"});
    EXPECT_NE(warned.errors.find("magscan: warning: criteria file work/AREA1.cri line 4: polygon 1: the edge from "
                                 "50.0001 -6.0000 to 50.0004 -4.5000 rises 0.0005 degree or less"),
              std::string::npos)
        << warned.errors;
}

// A bow-tie, and a thin polygon whose fourth vertex falls onto its first edge on the grid: both are
// refused with the place where they cross themselves, and --make-valid repairs them.
TEST_F(CriteriaFromVector, PolygonsThatCrossThemselvesAreRefusedOrMadeValid) {
    // In (lon, lat) the ring's edges (0,0)-(1,1) and (1,0)-(0,1) cross at 0.5 0.5.
    folder.write("bowtie.geojson",
                 Collection({Feature(R"({"type":"Polygon","coordinates":[[[0,0],[1,1],[1,0],[0,1],[0,0]]]})")}));
    const auto refused = e2e::Run(folder, "criteria_from_vector", {"bowtie.geojson"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "criteria_from_vector: polygon 1 (layer bowtie, feature 0) crosses itself at 0.5000 0.5000 "
                              "on the 0.001-degree grid (--make-valid repairs it)\n");
    const auto repaired = RoundTrip("bowtie.geojson", {"--make-valid"});
    EXPECT_EQ(converted.errors,
              "polygon 1 (layer bowtie, feature 0) crosses itself at 0.5000 0.5000 on the 0.001-degree grid; made "
              "valid: 2 polygons of 3, 3 vertices\n"
              "polygon 1: written within 0.0000 degrees of the outline drawn\n"
              "polygon 2: written within 0.0000 degrees of the outline drawn\n");
    // Its two lobes, in either order.
    const std::vector<Vertex> west_lobe = {{0, 0}, {0.5, 0.5}, {1, 0}}, east_lobe = {{0.5, 0.5}, {1, 1}, {0, 1}};
    ASSERT_EQ(repaired.size(), 2u);
    // The repaired parts may come out in either order, so the first part decides which lobe the
    // second must be.
    const bool west_first = SameRing(west_lobe, repaired[0].vertices);
    EXPECT_TRUE(SameRing(west_first ? west_lobe : east_lobe, repaired[0].vertices)) << Text(repaired[0].vertices);
    EXPECT_TRUE(SameRing(west_first ? east_lobe : west_lobe, repaired[1].vertices)) << Text(repaired[1].vertices);

    // The vertex (lon 1.0003, lat 0.0004) rounds to (1.000, 0.000), which lies on the first edge,
    // lat 0, so the rounded ring touches itself at 0.0000 1.0000.
    folder.write("thin.geojson", Collection({Feature(
                                     R"({"type":"Polygon","coordinates":[[[0,0],[2,0],[2,0.001],[1.0003,0.0004],[0,0]]]})")}));
    const auto rounded = e2e::Run(folder, "criteria_from_vector", {"thin.geojson"});
    EXPECT_EQ(rounded.status, 1);
    EXPECT_EQ(rounded.errors, "criteria_from_vector: polygon 1 (layer thin, feature 0) crosses itself at 0.0000 1.0000 "
                              "on the 0.001-degree grid (--make-valid repairs it)\n");
}

TEST_F(CriteriaFromVector, HolesAndUnreadableFilesAreReported) {
    // A square lying wholly inside kNorthSea, given as the polygon's inner ring.
    const std::vector<Vertex> hole = {{56, 0}, {56, 2}, {58, 2}, {58, 0}};
    folder.write("holed.geojson",
                 Collection({Feature(R"({"type":"Polygon","coordinates":[)" + Ring(kNorthSea) + "," + Ring(hole) + "]}")}));
    const auto refused = e2e::Run(folder, "criteria_from_vector", {"holed.geojson"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors,
              "criteria_from_vector: polygon 1 (layer holed, feature 0) has 1 hole; holes are not supported "
              "(--drop-holes leaves them out)\n");
    // With --drop-holes only the outer ring is kept, and the run still reports the hole on
    // standard error.
    ExpectPolygons(RoundTrip("holed.geojson", {"--drop-holes"}), {{kNorthSea, false}});
    EXPECT_EQ(converted.errors, "polygon 1 (layer holed, feature 0) has 1 hole, left out: holes are not supported\n"
                                "polygon 1: written within 0.0000 degrees of the outline drawn\n");

    // A file holding only a line gives no polygon: the line is reported as left out and the run
    // fails.
    folder.write("lines.geojson", Collection({Feature(R"({"type":"LineString","coordinates":[[0,0],[1,1]]})")}));
    const auto no_polygon = e2e::Run(folder, "criteria_from_vector", {"lines.geojson"});
    EXPECT_EQ(no_polygon.status, 1);
    EXPECT_EQ(no_polygon.errors,
              "layer lines, feature 0: 1 geometries that are no polygons left out\n"
              "criteria_from_vector: lines.geojson: no polygon\n");
    const auto missing = e2e::Run(folder, "criteria_from_vector", {"missing.geojson"});
    EXPECT_EQ(missing.status, 1);
    // Only the start of the message is compared; the rest after it is not checked.
    EXPECT_EQ(missing.errors.rfind("criteria_from_vector: cannot open missing.geojson as a vector file", 0), 0u);
    const auto help = e2e::Run(folder, "criteria_from_vector", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.window.rfind("Usage: criteria_from_vector [options] VECTOR_FILE\n", 0), 0u);
}

}  // namespace
