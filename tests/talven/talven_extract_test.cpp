// The records of a search's surveys taken from the record store, by talven search --extract and
// by the server's extractions: the shipped cruises imported, searched with a polygon, and given
// back as their source lines, checked against the source file read here on its own; and a data
// base without a store refused on both ways.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <tuple>

#include "tests/e2e/program_runner.h"
#include "tests/support/source_lines.h"
#include "tests/talven/talven_fixture.h"
#include "tests/talven/talven_server.h"

namespace {

using Json = nlohmann::json;
using talven_test::TalvenServer;
using test_support::read_file;
using test_support::TempFolder;

// The shared-data folder holding the xz-compressed MGD77T cruise files that SetUp imports.
const std::string kCruises = std::string(TALVEN_SHARED_DATA) + "/mgd77t/";
// Around EW9704's crossing of 20-26 N, 65-57 W; 78123006 lies outside.
const Json kPolygon = {{-65, 20}, {-65, 26}, {-60, 26}, {-57, 23}, {-57, 20}, {-65, 20}};

// The record range of the results file's line of survey `keld`.
std::pair<int, int> RangeOf(const std::string& results, const std::string& keld) {
    // Searching for "\n" + keld skips the results file's first line and matches only a line that
    // begins with the survey identifier.
    const std::size_t line = results.find("\n" + keld);
    // {0, 0} marks a survey that is not in the results; Expected then fails its first < last
    // check.
    if (line == std::string::npos) return {0, 0};
    // Fixed columns: the first record number is at offsets 31-37 of the line and the last at
    // 38-44.
    return {std::stoi(results.substr(line + 1 + 31, 7)), std::stoi(results.substr(line + 1 + 38, 7))};
}

std::string Ratio(std::size_t bytes, double megabytes) {
    char text[16];
    // Bytes written, divided by 1e6, divided by the estimate in megabytes. For example, 600,000
    // bytes against 0.5 gives "1.20".
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(bytes) / 1e6 / megabytes);
    return text;
}

// The two cruises imported as the data base trk001 (inventory and record store), a polygon file
// for the command line, and the first cruise's source lines.
class TalvenExtract : public ::testing::Test {
protected:
    void SetUp() override {
        folder.make_folder("inv");
        folder.make_folder("work");
        // import_tracks writes the inventory and the record store of trk001 into inv, from both
        // cruises.
        const auto imported = e2e::Run(folder, "import_tracks",
                                       {"--format", "mgd77t", "inv", "trk001", kCruises + "ew9704.m77t.xz",
                                        kCruises + "78123006.m77t.xz"});
        // An ASSERT in SetUp ends the test before its body runs.
        ASSERT_EQ(imported.status, 0) << imported.errors;
        folder.write("area.geojson", Json{{"type", "Polygon"}, {"coordinates", {kPolygon}}}.dump());
        source = test_support::XzLines(kCruises + "ew9704.m77t.xz", folder);
        ASSERT_FALSE(source.empty()) << "xz cannot read " << kCruises << "ew9704.m77t.xz";
    }

    // What the search `key` must extract as MGD77T: the header line and its range of EW9704.
    std::string Expected(const std::string& key) {
        // The range comes from the results file that search `key` left in the work folder.
        const auto [first, last] = RangeOf(folder.read("work/" + key + ".mgn"), "IMPT0001");
        EXPECT_LT(first, last) << key;
        // The range is inclusive, so records 101 to 250 give 150. The count is kept in the fixture
        // for the summaries and progress checks that follow.
        records = last - first + 1;
        // When the range is not usable, an empty string is returned so the comparison fails
        // instead of reading out of range.
        return first < last ? test_support::RangeText(source, first, last) : std::string();
    }

    TempFolder folder;
    std::vector<std::string> source;  // the header line, then record n on line n
    int records = 0;
};

TEST_F(TalvenExtract, SearchExtractGivesBackTheSourceLinesOfTheRange) {
    const auto run = e2e::Run(folder, "talven",
                              {"search", "--db", "trk001", "--inventory", "inv", "--work", "work", "--polygon",
                               "area.geojson", "--format", "csv", "--extract", "out"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto at = run.errors.find("talven: search ");
    ASSERT_NE(at, std::string::npos) << run.errors;
    // "talven: search " is 15 characters; the key is the 8 characters that follow.
    const std::string key = run.errors.substr(at + 15, 8);
    const std::string expected = Expected(key);
    // One file per survey, in the store's own format; only EW9704 is selected.
    EXPECT_TRUE(folder.read("out/EW9704.m77t") == expected);
    // The second cruise lies outside the polygon, so it gets no file.
    EXPECT_FALSE(folder.exists("out/78123006.m77t"));
    // The summary of extract_data, last on standard error; the list stays alone on standard output.
    const std::string summary = "out: 1 survey, " + std::to_string(records) + " records, " +
                                std::to_string(expected.size()) + " bytes\nthe search estimated 0.5 Megabytes; written " +
                                Ratio(expected.size(), 0.5) + " times that\n";
    // The summary must be the very end of standard error.
    EXPECT_TRUE(run.errors.ends_with(summary)) << run.errors;
    // Standard output starts with the CSV header.
    EXPECT_EQ(run.window.substr(0, 8), "project,") << run.window;

    // Only inside: fewer records, each of them in the range; CSV gives one line per record.
    const auto inside = e2e::Run(folder, "talven",
                                 {"search", "-q", "--db", "trk001", "--inventory", "inv", "--work", "work",
                                  "--polygon", "area.geojson", "--extract", "in", "--extract-format", "csv", "--inside"});
    ASSERT_EQ(inside.status, 0) << inside.errors;
    const auto lines = test_support::Lines(folder.read("in/EW9704.csv"));
    // More than 1000 lines are expected: the header plus the records inside the polygon.
    EXPECT_GT(lines.size(), 1000u);
    // lines.size() < records + 1, where lines includes the header, means strictly fewer records
    // than the whole range.
    EXPECT_LT(lines.size(), static_cast<std::size_t>(records) + 1);
    // The reported record count is the number of lines minus the header.
    EXPECT_NE(inside.errors.find("in: 1 survey, " + std::to_string(lines.size() - 1) + " records, "), std::string::npos)
        << inside.errors;
}

TEST_F(TalvenExtract, ThePageExtractsWithProgressAndOffersTheFile) {
    TalvenServer server({"--inventory", folder.at("inv"), "--work", folder.at("work")});
    auto client = server.client();
    const Json databases = Json::parse(client->Get("/api/databases")->body);
    // The server reports that trk001 has a record store beside its inventory.
    EXPECT_EQ(databases["databases"][0]["record_store"], true) << databases;

    const Json request = {{"database", "trk001"}, {"polygons", {kPolygon}}};
    const auto created = client->Post("/api/searches", request.dump(), "application/json");
    ASSERT_EQ(created->status, 202) << created->body;
    const std::string key = Json::parse(created->body)["key"];
    // Polls for up to 600 × 50 ms = 30 s until the search has ended.
    for (int i = 0; i < 600 && Json::parse(client->Get("/api/searches/" + key)->body)["state"] != "ended"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string expected = Expected(key);

    const std::string extractions = "/api/searches/" + key + "/extractions";
    const auto started = client->Post(extractions, R"({"format": "mgd77t"})", "application/json");
    ASSERT_EQ(started->status, 202) << started->body;
    const std::string name = key + "-records.m77t";
    // The extraction is named after the key plus "-records" and the format's extension, and
    // Location points at that name.
    EXPECT_EQ(started->get_header_value("Location"), extractions + "/" + name);
    Json state;
    for (int i = 0; i < 600; ++i) {
        state = Json::parse(client->Get(extractions + "/" + name)->body);
        // Any state other than "running" ends the polling; only "done" passes the assertion that
        // follows.
        if (state["state"] != "running") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(state["state"], "done") << state;
    // When finished, the progress counts show every record of the range read, out of the same
    // total.
    EXPECT_EQ(state["read"], records);
    EXPECT_EQ(state["total"], records);
    EXPECT_EQ(state["summary"], name + ": 1 survey, " + std::to_string(records) + " records, " +
                                    std::to_string(expected.size()) + " bytes\nthe search estimated 0.5 Megabytes; "
                                    "written " + Ratio(expected.size(), 0.5) + " times that\n");
    // The download address is taken from the state rather than built by the test.
    const auto file = client->Get(state["file"].get<std::string>());
    ASSERT_EQ(file->status, 200) << file->body;
    EXPECT_TRUE(file->body == expected);
    EXPECT_EQ(file->get_header_value("Content-Disposition"), "attachment; filename=\"" + name + "\"");
    // Listed with the search's files now, and asked again: there already.
    const Json search = Json::parse(client->Get("/api/searches/" + key)->body);
    EXPECT_NE(std::find(search["files"].begin(), search["files"].end(), name), search["files"].end()) << search;
    // Asking again for an extraction that already exists answers 200, not 202.
    EXPECT_EQ(client->Post(extractions, R"({"format": "mgd77t"})", "application/json")->status, 200);

    // The other formats hold every selected survey in one file of their own kind.
    for (const auto& [format, name_end, start] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"gpkg", "-records.gpkg", "SQLite format 3"}, {"geojson", "-inside.geojson", "{"}}) {
        // The inside flag follows from the expected name: geojson asks for inside and expects a
        // "-inside" name, while gpkg expects "-records".
        const Json body = {{"format", format}, {"inside", name_end.starts_with("-inside")}};
        ASSERT_EQ(client->Post(extractions, body.dump(), "application/json")->status, 202) << format;
        for (int i = 0; i < 600; ++i) {
            state = Json::parse(client->Get(extractions + "/" + key + name_end)->body);
            if (state["state"] != "running") break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_EQ(state["state"], "done") << state;
        // Each file is recognised by how it begins: the SQLite header, or an opening brace for
        // GeoJSON.
        EXPECT_EQ(client->Get(state["file"].get<std::string>())->body.substr(0, start.size()), start) << format;
    }

    struct Refusal {
        const char* name;
        std::function<httplib::Result()> send;
        int status;
        std::string field;
    };
    const std::vector<Refusal> refusals = {
        {"an unknown format", [&] { return client->Post(extractions, R"({"format": "xls"})", "application/json"); }, 400,
         "format"},
        {"no format", [&] { return client->Post(extractions, R"({"inside": true})", "application/json"); }, 400, "format"},
        {"not JSON by its type", [&] { return client->Post(extractions, R"({"format": "csv"})", "text/plain"); }, 415,
         "Content-Type"},
        {"an extraction that is no extraction", [&] { return client->Get(extractions + "/" + key + ".lss"); }, 404, "name"},
        {"one never started", [&] { return client->Get(extractions + "/" + key + "-records.csv"); }, 404, "name"},
        {"its partial file", [&] { return client->Get("/api/searches/" + key + "/files/making-" + name); }, 404, "name"},
        {"an unknown search", [&] { return client->Post("/api/searches/NOSUCH01/extractions", R"({"format": "csv"})",
                                                       "application/json"); }, 404, "key"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const auto result = refusal.send();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, refusal.status) << result->body;
        EXPECT_EQ(Json::parse(result->body)["errors"][0]["field"], refusal.field) << result->body;
    }
    // Deleting the search takes its extractions with it.
    ASSERT_EQ(client->Delete("/api/searches/" + key)->status, 200);
    // Deleting the search removes its folder under the work folder.
    EXPECT_FALSE(folder.exists("work/" + key));
}

TEST(TalvenExtractNoStore, ADataBaseWithoutAStoreIsRefusedBeforeTheSearch) {
    talven_test::SampleFolders sample;  // built by the inventory builder: no record store
    const auto run = e2e::Run(sample.folder, "talven",
                              {"search", "-q", "--db", "aro001", "--inventory", "inv", "--work", "work", "--region",
                               "-2/6/54/61", "--extract", "out"});
    // The search is refused with status 1 before it runs, so it writes no list on standard output
    // and creates no out folder.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "talven: no record store inv/aro001.gpkg beside the inventory: import the data base with "
                          "import_tracks (without --no-store)\n");
    EXPECT_EQ(run.window, "");
    EXPECT_FALSE(sample.folder.exists("out"));

    const auto usage = e2e::Run(sample.folder, "talven",
                                {"search", "--db", "aro001", "--inventory", "inv", "--work", "work", "--inside"});
    // --inside without --extract is a usage error, status 2, followed by the help hint.
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.errors, "talven: --inside goes with --extract FOLDER\nTry 'talven --help'.\n");

    TalvenServer server({"--inventory", sample.inventory(), "--work", sample.work()});
    auto client = server.client();
    // The server reports the same missing store that the command line refused.
    EXPECT_EQ(Json::parse(client->Get("/api/databases")->body)["databases"][0]["record_store"], false);
    const Json request = {{"database", "aro001"}, {"years", {1960, 1990}}};
    const std::string key = Json::parse(client->Post("/api/searches", request.dump(), "application/json")->body)["key"];
    for (int i = 0; i < 600 && Json::parse(client->Get("/api/searches/" + key)->body)["state"] != "ended"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto refused = client->Post("/api/searches/" + key + "/extractions", R"({"format": "csv"})", "application/json");
    // The search itself succeeds; only the extraction is refused, with 409 and the field "store".
    EXPECT_EQ(refused->status, 409);
    const Json error = Json::parse(refused->body);
    EXPECT_EQ(error["errors"][0]["field"], "store");
    EXPECT_EQ(error["errors"][0]["message"],
              "the data base aro001 has no record store aro001.gpkg: import it with import_tracks");
}

}  // namespace
