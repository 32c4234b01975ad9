// An area of the area definition file read from text, without a run.
#include "magscan/areas/area_definition.h"

#include <gtest/gtest.h>

#include "magscan/areas/area_lines.h"
#include "tests/magscan/support/parsed_criteria.h"
#include "tests/magscan/support/polygon_values.h"

namespace {

// The header's comment text is fixed, so only the key and the signed vertex count vary.
std::string Header(const std::string& key, int count) { return AreaDefinitionHeaderLine(key, " comment", count); }
std::string VertexLine(float lat, float lon) { return AreaVertexLine({lat, lon}); }

// The text is opened under the name aro001.arf, which the error messages quote.
AreaLoad Load(const std::vector<std::string>& lines, const std::string& key) {
    TextInput file;
    file.open_text("aro001.arf", FileText(lines));
    return LoadArea(file, key);
}

}  // namespace

// LoadArea skips the first area's three vertices to reach its key, and it keeps the count's sign.
// The hand-written line '  10000 190000' reads as latitude 10, longitude 190, as the expected
// values show.
TEST(LoadArea, TheAreaOfTheKeyWithItsSignedCount) {
    const AreaLoad load = Load({Header("aro00101", 3), VertexLine(1, 1), VertexLine(1, 2), VertexLine(2, 1),
                                Header("aro00107", -3), VertexLine(10, 170), "  10000 190000", VertexLine(15, 184.5f)},
                               "aro00107");
    ASSERT_FALSE(load.error) << load.error->message;
    EXPECT_EQ(load.count, -3);
    EXPECT_EQ(Flat({AreaPolygon{load.vertices, true}}), (std::vector<float>{-3, 10, 170, 10, 190, 15, 184.5f}));
}

TEST(LoadArea, ErrorsKeepTheVerticesReadBeforeThem) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::optional<std::int32_t> count;
        std::size_t vertices;
        std::string message;
    };
    const Case cases[] = {
        {"key not found", {Header("aro00101", 1), VertexLine(1, 1)}, std::nullopt, 0,
         "ERROR!, cannot find .arf key:aro00102"},
        {"unreadable vertex", {Header("aro00102", 3), VertexLine(1, 1), " 1.0x0  2.000"}, 3, 1,
         "ERROR, unreadable area vertex in aro001.arf line 3"},
        {"missing vertex", {Header("aro00102", 3), VertexLine(1, 1), VertexLine(1, 2)}, 3, 2,
         "ERROR, missing area vertex in aro001.arf line 4"},
        {"vertex off the globe", {Header("aro00102", 2), VertexLine(91, 1), VertexLine(1, 2)}, 2, 0,
         "ERROR, area vertex latitude 91.000 lies beyond +-90 in aro001.arf line 2"},
    };
    for (const auto& c : cases) {
        const AreaLoad load = Load(c.lines, "aro00102");
        ASSERT_TRUE(load.error) << c.name;
        EXPECT_EQ(load.error->message, c.message) << c.name;
        EXPECT_EQ(load.error->caption, "WHAT-YOU-DOIN?") << c.name;
        EXPECT_EQ(load.count, c.count) << c.name;
        EXPECT_EQ(load.vertices.size(), c.vertices) << c.name;
    }
}
