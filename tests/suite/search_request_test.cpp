// Requests turned into criteria files and read back with the search's own criteria parser: the
// same criteria, group by group; and the errors of requests that cannot be searched, by field.
#include "suite/search_request.h"

#include <gtest/gtest.h>

#include "magscan/criteria/criteria_file.h"
#include "magscan/inventory/results_file.h"
#include "tests/support/temp_folder.h"

namespace {

using criteria_tool::CriteriaList;
using criteria_tool::CriteriaRange;
using criteria_tool::Ring;
using suite::SearchRequest;

// The run key every criteria file here is written for. ReadBack gives the parser its length as 8.
constexpr const char* kKey = "ABCD1234";

// The criteria file of the request, parsed as the search parses it for the run `kKey`.
CriteriaFile ReadBack(const SearchRequest& request, const std::string& work_folder) {
    // The lines are joined with "\n" into one text, as if the parser had read the whole file.
    std::string text;
    for (const auto& line : suite::CriteriaLines(request, kKey, "Sample surveys")) text += line + "\n";
    RunContext run;
    // The database name is padded with spaces to six characters: "aro001" needs none, "aro1" would
    // get two.
    run.DataBase = request.database + std::string(6 - request.database.size(), ' ');
    run.SearchKey = kKey;
    run.SearchKeyLength = 8;
    // PathWork ends in a slash and the search folder is PathWork plus the key plus a slash. This
    // is how the parser finds PREV0001.mgn, written straight into the work folder.
    run.PathWork = work_folder + "/";
    run.SearchFolder = run.PathWork + kKey + "/";
    return ParseCriteria(text, run, "test.cri");
}

// The smallest request used here: only a database and a title. It validates without errors, as the
// last check of EachBadFieldIsNamed shows.
SearchRequest Basic() {
    SearchRequest request;
    request.database = "aro001";
    request.title = "North Sea";
    return request;
}

// Copies only the first count strings, because the criteria keep a count beside each list. count
// must not exceed list's size.
std::vector<std::string> Entries(const std::vector<std::string>& list, int count) {
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) entries.push_back(list[static_cast<std::size_t>(i)]);
    return entries;
}

TEST(SearchRequestCriteria, EveryGroupReadsBackAsAsked) {
    test_support::TempFolder work;
    // A previous search for the subset group to open.
    ResultsHeader previous;
    // The previous search's results file holds only a header record and the end-of-surveys marker,
    // under the key the subset names.
    previous.title = "previous";
    previous.search_key = "PREV0001";
    previous.data_kind = "BOTH";
    previous.data_base = "aro001";
    work.write("PREV0001.mgn", ResultsHeaderRecord(previous) + "\n" + std::string(kEndOfSurveys) + "\n");
    SearchRequest request = Basic();
    request.title = "Everything at once";
    request.years = CriteriaRange{1975, 1990};
    request.added = CriteriaRange{20000101, 20251231};
    request.data_kind = "digital";
    request.parameters = suite::ParameterChoice{true, {"total_field", "radiometrics"}};
    request.survey_ids = CriteriaList{true, {"NS-81A", "CA92-01", "AB"}};
    request.platform_words = CriteriaList{false, {"CESSNA", "DC-3"}};
    request.project_words = CriteriaList{true, {"GREENSTONE"}};
    request.subset = "PREV0001";
    // Ring vertices are given as longitude then latitude: {-2, 61} reads back below as lat 61, lon
    // -2. The last vertex repeats the first.
    request.polygons = {Ring{{-2, 54}, {-2, 61}, {6, 61}, {6, 54}, {-2, 54}}};
    const CriteriaFile file = ReadBack(request, work.path());
    ASSERT_FALSE(file.error) << file.error->message;
    const CriteriaSet& c = file.criteria;
    // The title is padded with spaces to 24 characters: 18 letters and spaces plus 6 more.
    EXPECT_EQ(c.Title, "Everything at once      ");
    EXPECT_EQ(c.YearFlag, GroupFlag::Include);
    EXPECT_EQ(c.YearFrom, 1975);
    EXPECT_EQ(c.YearTo, 1990);
    EXPECT_EQ(c.DateFlag, GroupFlag::Include);
    EXPECT_EQ(c.AddedFrom, 20000101);
    EXPECT_EQ(c.AddedTo, 20251231);
    // The kind "digital" becomes the four-character code "DIGI".
    EXPECT_EQ(c.DataKind, "DIGI");
    EXPECT_EQ(c.ParameterMode, GroupFlag::Exclude);  // all of them
    // Each chosen parameter sets its slot to 1 and every other slot to 0: here total_field and
    // radiometrics set the first and fifth slots.
    EXPECT_EQ(c.Parameters, (std::array<std::int16_t, 12>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    // A list whose first field is true comes back as Exclude, and false as Include, as the
    // platform and project words below also show.
    EXPECT_EQ(c.SurveyIdFlag, GroupFlag::Exclude);
    // The search sorts the identifiers.
    EXPECT_EQ(Entries(c.IdList, c.SurveyIdCount), (std::vector<std::string>{"AB      ", "CA92-01 ", "NS-81A  "}));
    EXPECT_EQ(c.PlatformWordFlag, GroupFlag::Include);
    EXPECT_EQ(c.PlatformWordCount, 2);
    // Platform and project words are padded with spaces to 12 characters: "DC-3" gets 8,
    // "GREENSTONE" gets 2.
    EXPECT_EQ(c.PlatformWords[1], "DC-3        ");
    EXPECT_EQ(c.ProjectWordFlag, GroupFlag::Exclude);
    EXPECT_EQ(c.ProjectWords[0], "GREENSTONE  ");
    EXPECT_EQ(c.SubsetFlag, GroupFlag::Include);
    EXPECT_EQ(c.SubsetName, "PREV0001");
    ASSERT_EQ(c.PolygonCount(), 1);
    EXPECT_EQ(c.Polygons[0].vertices.size(), 4u);  // the closing vertex is implied
    EXPECT_FLOAT_EQ(c.Polygons[0].vertices[1].lat, 61.0f);
    EXPECT_FLOAT_EQ(c.Polygons[0].vertices[1].lon, -2.0f);
}

TEST(SearchRequestCriteria, AbsentGroupsLeaveTheDefaults) {
    test_support::TempFolder work;
    const CriteriaFile file = ReadBack(Basic(), work.path());
    ASSERT_FALSE(file.error) << file.error->message;
    const CriteriaSet& c = file.criteria;
    EXPECT_EQ(c.PolygonFlag, GroupFlag::Absent);
    EXPECT_EQ(c.YearFlag, GroupFlag::Absent);
    EXPECT_EQ(c.SubsetFlag, GroupFlag::Absent);
    // With no kind asked, DataKind is four spaces.
    EXPECT_EQ(c.DataKind, "    ");
    // The family's default parameters stay.
    EXPECT_EQ(c.Parameters, (std::array<std::int16_t, 12>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
}

// Polygons in the forms a user draws them: across the 180-degree meridian either way, many, and
// with vertices off the 0.001-degree grid.
TEST(SearchRequestCriteria, PolygonsReadBackAsDrawn) {
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        // One expected wrapped flag per polygon, in order.
        std::vector<bool> wrapped;
        Vertex second;  // the second vertex of the first polygon, as the search holds it
    };
    std::vector<Ring> many;
    for (int i = 0; i < 40; ++i) {
        // The 40 triangles start at -170 and step by 8 degrees, so the last starts at -170 + 8 ×
        // 39 = 142, as the final check expects. The last spans 142 to 147, so none crosses 180.
        const double lon = -170.0 + 8.0 * i;
        many.push_back(Ring{{lon, 0}, {lon + 5, 0}, {lon + 5, 5}});
    }
    // All three date-line forms read back alike: -170 is held as -170 + 360 = 190, and a ring west
    // of -180 is moved east by 360. Off the grid, a longitude is brought to three decimals, so
    // 6.12345 reads back as 6.123.
    const std::vector<Case> cases = {
        {"date line, longitudes past 180", {Ring{{170, -20}, {190, -20}, {190, -10}, {170, -10}}}, {true}, {-20.0f, 190.0f}},
        {"date line, -180..180", {Ring{{170, -20}, {-170, -20}, {-170, -10}, {170, -10}}}, {true}, {-20.0f, 190.0f}},
        {"date line, west of -180", {Ring{{-190, -20}, {-170, -20}, {-170, -10}, {-190, -10}}}, {true}, {-20.0f, 190.0f}},
        {"two, one across", {Ring{{-2, 54}, {6, 54}, {6, 61}}, Ring{{175, 50}, {185, 50}, {185, 55}}}, {false, true},
         {54.0f, 6.0f}},
        {"off the grid", {Ring{{-2.00049, 54.0004}, {6.12345, 54.0}, {6.0, 61.9996}}}, {false}, {54.0f, 6.123f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own work folder.
        test_support::TempFolder work;
        SearchRequest request = Basic();
        request.polygons = c.rings;
        const CriteriaFile file = ReadBack(request, work.path());
        ASSERT_FALSE(file.error) << file.error->message;
        ASSERT_EQ(file.criteria.Polygons.size(), c.wrapped.size());
        for (std::size_t i = 0; i < c.wrapped.size(); ++i) EXPECT_EQ(file.criteria.Polygons[i].wrapped, c.wrapped[i]);
        EXPECT_FLOAT_EQ(file.criteria.Polygons[0].vertices[1].lat, c.second.lat);
        EXPECT_FLOAT_EQ(file.criteria.Polygons[0].vertices[1].lon, c.second.lon);
    }
    test_support::TempFolder work;
    SearchRequest request = Basic();
    request.polygons = many;
    const CriteriaFile file = ReadBack(request, work.path());
    ASSERT_FALSE(file.error) << file.error->message;
    ASSERT_EQ(file.criteria.PolygonCount(), 40);
    EXPECT_FLOAT_EQ(file.criteria.Polygons[39].vertices[0].lon, 142.0f);
}

TEST(SearchRequestValidation, EachBadFieldIsNamed) {
    struct Case {
        const char* name;
        void (*change)(SearchRequest&);
        std::string field;
    };
    // Each case changes one field of the valid Basic request. Field names carry the index of the
    // bad item, such as "polygons[1]" or "surveys[1]". Limits shown: a database of 7 characters, a
    // title of 25, a fifth platform word, latitude 95 and a ring spanning both 0 and 180 are each
    // rejected.
    const std::vector<Case> cases = {
        {"no data base", [](SearchRequest& r) { r.database.clear(); }, "database"},
        {"data base too long", [](SearchRequest& r) { r.database = "aro0001"; }, "database"},
        {"data base with a slash", [](SearchRequest& r) { r.database = "../x"; }, "database"},
        {"title too long", [](SearchRequest& r) { r.title = std::string(25, 'x'); }, "title"},
        {"developer title", [](SearchRequest& r) { r.title = "MOTE Inquiry#1"; }, "title"},
        {"title with a line end", [](SearchRequest& r) { r.title = "a\nb"; }, "title"},
        {"two vertices", [](SearchRequest& r) { r.polygons = {Ring{{0, 0}, {1, 1}}}; }, "polygons[0]"},
        {"latitude beyond 90",
         [](SearchRequest& r) { r.polygons = {Ring{{0, 0}, {1, 0}, {1, 1}}, Ring{{0, 0}, {1, 95}, {2, 0}}}; },
         "polygons[1]"},
        {"across both meridians",
         [](SearchRequest& r) { r.polygons = {Ring{{-10, 0}, {100, 0}, {190, 0}, {190, 5}}}; },
         "polygons[0]"},
        {"years reversed", [](SearchRequest& r) { r.years = CriteriaRange{1990, 1975}; }, "years"},
        {"year of five digits", [](SearchRequest& r) { r.years = CriteriaRange{1975, 10000}; }, "years"},
        {"not a day", [](SearchRequest& r) { r.added = CriteriaRange{20250230, 20250301}; }, "added"},
        {"unknown kind", [](SearchRequest& r) { r.data_kind = "paper"; }, "kind"},
        {"unknown parameter", [](SearchRequest& r) { r.parameters = suite::ParameterChoice{false, {"gravity"}}; },
         "parameters"},
        {"no parameter", [](SearchRequest& r) { r.parameters = suite::ParameterChoice{}; }, "parameters"},
        {"identifier too long", [](SearchRequest& r) { r.survey_ids = CriteriaList{false, {"ABCDEFGHI"}}; },
         "surveys[0]"},
        {"identifier of nines", [](SearchRequest& r) { r.survey_ids = CriteriaList{false, {"A", "99999999"}}; },
         "surveys[1]"},
        {"five platform words",
         [](SearchRequest& r) { r.platform_words = CriteriaList{false, {"A", "B", "C", "D", "E"}}; }, "platforms"},
        {"project word of nines", [](SearchRequest& r) { r.project_words = CriteriaList{true, {"999999999999"}}; },
         "projects[0]"},
        {"subset key in lower case", [](SearchRequest& r) { r.subset = "prev"; }, "subset"},
        {"subset key as a path", [](SearchRequest& r) { r.subset = "../A"; }, "subset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchRequest request = Basic();
        c.change(request);
        const auto errors = suite::Validate(request);
        // Exactly one error must come back, so a single bad field must not also trip a second
        // check.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].field, c.field) << errors[0].message;
        // CriteriaLines must refuse the same request by throwing, so no criteria text is produced
        // for a request that fails validation.
        EXPECT_THROW(suite::CriteriaLines(request, kKey), suite::RequestError);
    }
    EXPECT_TRUE(suite::Validate(Basic()).empty());
}

TEST(SearchRequestValidation, PolygonLimitsAreTheCriteriaFiles) {
    SearchRequest request = Basic();
    Ring wide;
    // The ring has 100 vertices along latitude -10 from 170 to 189.8 plus one more: 101 in all,
    // crossing 180. The message must name the 99-vertex limit.
    for (int i = 0; i < 100; ++i) wide.push_back({170.0 + 0.2 * i, -10.0});
    wide.push_back({190.0, -5.0});
    request.polygons = {wide};
    auto errors = suite::Validate(request);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, "polygons[0]");
    EXPECT_NE(errors[0].message.find("99 vertices"), std::string::npos) << errors[0].message;
    // With 1000 valid triangles, the error names the whole list, "polygons", rather than one
    // polygon.
    request.polygons = std::vector<Ring>(1000, Ring{{0, 0}, {1, 0}, {1, 1}});
    errors = suite::Validate(request);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, "polygons");
}

}  // namespace
