// talven serve's JSON API against a server started on a free port: a search end to end on the
// sample data, the queue with more searches than slots, and every refusal the server makes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/talven/talven_fixture.h"
#include "tests/talven/talven_server.h"

namespace {

using Json = nlohmann::json;
using talven_test::TalvenServer;
using test_support::read_file;

// The search every test starts from: the data base SampleFolders writes, and one polygon given as
// longitude, latitude pairs whose fifth vertex repeats the first to close the ring. SearchEndToEnd
// checks that the criteria file receives these vertices latitude first.
const Json kNorthSea = {{"database", "aro001"},
                        {"title", "North Sea"},
                        {"polygons", {{{-2, 54}, {6, 54}, {6, 61}, {-2, 61}, {-2, 54}}}},
                        {"years", {1960, 1990}}};

// Reads a response as JSON in three cases: no response at all gives a null value, a body that
// parses gives its value, and any other body becomes a JSON string of the raw text. A reply that
// is not JSON therefore still shows up in a failure message.
Json Body(const httplib::Result& result) {
    // A failed request has no response to dereference, so the null value is returned before result
    // is touched.
    if (!result) return Json();
    try {
        return Json::parse(result->body);
    } catch (const std::exception&) {
        return Json(result->body);
    }
}

// Sends the request serialised with dump() and labelled application/json, which the server needs:
// the refusal table shows text/plain drawing a 415. Headers are empty unless a caller passes some,
// as the Origin refusal does.
httplib::Result Post(httplib::Client& client, const Json& body, httplib::Headers headers = {}) {
    return client.Post("/api/searches", headers, body.dump(), "application/json");
}

// Polls the search until it is over; its last state.
Json WaitForEnd(httplib::Client& client, const std::string& key) {
    // A fixed 60-second deadline. When it passes, the last state seen is returned, so the caller's
    // assertion fails and prints that state.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Json state;
    while (std::chrono::steady_clock::now() < until) {
        state = Body(client.Get("/api/searches/" + key));
        const std::string name = state.value("state", "");
        // Any state other than queued or running counts as over, including the empty string that
        // value() gives when there is no state field.
        if (name != "queued" && name != "running") return state;
        // 50 ms between polls gives at most about 1200 polls before the deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return state;
}

// The numbers of the concise list's "Grand Totals" line, read by splitting it at blanks.
std::vector<int> GrandTotals(const std::string& list) {
    // "Grand Totals" is 12 characters long, which is why the text is taken from at + 12 up to the
    // end of that line.
    const auto at = list.find("Grand Totals");
    std::istringstream line(list.substr(at + 12, list.find('\n', at) - at - 12));
    std::vector<int> numbers;
    // Whitespace-separated integers are read until one fails to parse, so a line reading "Grand
    // Totals  5  1234 ..." gives {5, 1234, ...}. The test expects eight numbers: the surveys, the
    // navigation miles, five component columns, and the digital records.
    for (int number; line >> number;) numbers.push_back(number);
    return numbers;
}

// Google Test builds a new fixture for each test, so every test gets its own inventory of aro001
// and an empty work folder.
class TalvenApi : public ::testing::Test {
protected:
    talven_test::SampleFolders sample;
};

TEST_F(TalvenApi, SearchEndToEnd) {
    TalvenServer server({"--inventory", sample.inventory(), "--work", sample.work()});
    auto client = server.client();

    const Json databases = Body(client->Get("/api/databases"));
    ASSERT_EQ(databases["databases"].size(), 1u) << databases;
    const Json& sample_base = databases["databases"][0];
    EXPECT_EQ(sample_base["code"], "aro001");
    // The count must stay in step with the sample inventory that SampleFolders builds.
    EXPECT_EQ(sample_base["surveys"], 33);  // the SURVEY blocks of samples/surveys.txt
    EXPECT_EQ(sample_base["family"], "aeromagnetic surveys");

    const auto created = Post(*client, kNorthSea);
    ASSERT_TRUE(created);
    // A new search is accepted with 202 rather than finished at once; its key comes back in the
    // body and its address in Location.
    ASSERT_EQ(created->status, 202) << created->body;
    const std::string key = Body(created)["key"];
    EXPECT_EQ(created->get_header_value("Location"), "/api/searches/" + key);

    const Json done = WaitForEnd(*client, key);
    ASSERT_EQ(done["state"], "ended") << done;
    EXPECT_EQ(done["finish"]["ending"], "END");
    // Compared verbatim, so the message's leading and trailing blanks are part of what is checked.
    EXPECT_EQ(done["finish"]["message"], "   0.2 Megabytes needed to store ASCII AEROMAG data from this SEARCH ");
    const std::string concise = read_file(sample.work() + "/" + key + "/" + key + ".lss");
    const std::vector<int> grand = GrandTotals(concise);
    ASSERT_EQ(grand.size(), 8u) << concise;
    // The summary's totals are matched against the list by column: 0 is surveys, 1 is navigation
    // miles, 6 is radiometrics, and 7 is digital records.
    const Json& totals = done["summary"]["totals"];
    EXPECT_EQ(totals["surveys"], grand[0]);
    EXPECT_EQ(totals["miles"]["navigation"], grand[1]);
    EXPECT_EQ(totals["miles"]["radiometrics"], grand[6]);
    EXPECT_EQ(totals["digital_records"], grand[7]);
    EXPECT_EQ(done["summary"]["surveys"].size(), static_cast<std::size_t>(grand[0]));

    // The criteria file is the one the request asked for.
    const std::string criteria = read_file(sample.work() + "/" + key + ".cri");
    EXPECT_NE(criteria.find("+YEAR\n1960 1990\n"), std::string::npos) << criteria;
    // The polygon's four vertices (the closing one left out), latitude first; how many decimals
    // the criteria writer gives them is its own affair.
    const auto poly = criteria.find("+POLY\n54");
    // Finding "+POLY\n54" shows the first vertex, (-2, 54), was written with its latitude first.
    ASSERT_NE(poly, std::string::npos) << criteria;
    // Counts newlines from the +POLY line up to the "99 0" terminator: one for +POLY and one for
    // each vertex line. Five therefore means exactly four vertices, with the repeated closing
    // point left out.
    EXPECT_EQ(std::count(criteria.begin() + static_cast<std::ptrdiff_t>(poly),
                         criteria.begin() + static_cast<std::ptrdiff_t>(criteria.find("99 0\n99 0\n END")), '\n'), 5)
        << criteria;

    // The window as Server-Sent Events, for a search that is over: the window, then its end.
    std::string events;
    // The content receiver appends each chunk and returns true to keep reading. Because the search
    // is already over, the stream ends after its end event and the call returns.
    client->Get("/api/searches/" + key + "/events", [&](const char* data, std::size_t size) {
        events.append(data, size);
        return true;
    });
    EXPECT_NE(events.find("event: window\ndata:  North Sea"), std::string::npos) << events;
    EXPECT_NE(events.find("event: end\ndata: {"), std::string::npos) << events;

    // The tracks come back as a GeoJSON collection with one feature per selected survey, so the
    // feature count equals the surveys in the grand total.
    const Json tracks = Body(client->Get("/api/searches/" + key + "/tracks"));
    EXPECT_EQ(tracks["features"].size(), static_cast<std::size_t>(grand[0]));
    EXPECT_NE(tracks["features"][0]["properties"]["header"].get<std::string>().find("NORTH SEA"), std::string::npos);

    const auto lss = client->Get("/api/searches/" + key + "/files/" + key + ".lss");
    ASSERT_EQ(lss->status, 200);
    // The served list must be byte for byte the file in the work folder.
    EXPECT_EQ(lss->body, concise);
    const auto gpkg = client->Get("/api/searches/" + key + "/files/" + key + ".gpkg");
    ASSERT_EQ(gpkg->status, 200) << gpkg->body;
    // A GeoPackage is an SQLite database, whose files begin with this text.
    EXPECT_EQ(gpkg->body.substr(0, 15), "SQLite format 3");
    const auto png = client->Get("/api/searches/" + key + "/files/" + key + ".png");
    ASSERT_EQ(png->status, 200) << png->body;
    // The PNG signature has a non-text byte first, followed by the letters PNG at offsets 1 to 3.
    EXPECT_EQ(png->body.substr(1, 3), "PNG");

    // A subset search of it, then the history, then deleting the first: only its files go.
    Json subset = kNorthSea;
    // The subset refers to the first search by its key and narrows the years to 1960-1975.
    subset["subset"] = key;
    subset["years"] = {1960, 1975};
    const std::string narrow = Body(Post(*client, subset))["key"];
    ASSERT_EQ(WaitForEnd(*client, narrow)["finish"]["ending"], "END");
    const Json history = Body(client->Get("/api/searches"));
    ASSERT_EQ(history["searches"].size(), 2u);
    // Deleting the first search must remove both its criteria file and its folder, while the
    // subset search's results file stays.
    const auto deleted = client->Delete("/api/searches/" + key);
    ASSERT_EQ(deleted->status, 200);
    EXPECT_FALSE(std::filesystem::exists(sample.work() + "/" + key + ".cri"));
    EXPECT_FALSE(std::filesystem::exists(sample.work() + "/" + key));
    EXPECT_TRUE(std::filesystem::exists(sample.work() + "/" + narrow + ".mgn"));
    EXPECT_EQ(client->Get("/api/searches/" + key)->status, 404);

    const Json openapi = Body(client->Get("/api/openapi.json"));
    // The served API description declares OpenAPI 3.0.3.
    EXPECT_EQ(openapi.value("openapi", ""), "3.0.3");
}

TEST_F(TalvenApi, PolygonsFromUploadedFiles) {
    TalvenServer server({"--inventory", sample.inventory(), "--work", sample.work()});
    auto client = server.client();
    // A GeoJSON polygon split at the 180-degree meridian, as GeoJSON asks: joined again.
    const std::string split = R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {},
        "geometry": {"type": "MultiPolygon", "coordinates": [
          [[[175, -30], [180, -30], [180, -10], [175, -10], [175, -30]]],
          [[[-180, -30], [-175, -30], [-175, -10], [-180, -10], [-180, -30]]]]}}]})";
    // The file's name travels in the query string; its extension chooses the reader, which is why
    // area.txt is refused below with the field "name".
    const auto read = client->Post("/api/polygons?name=fiji.geojson", split, "application/octet-stream");
    ASSERT_EQ(read->status, 200) << read->body;
    const Json rings = Body(read)["polygons"];
    ASSERT_EQ(rings.size(), 1u) << rings;
    double east = -999;
    // Scans the longitude of each vertex of the single ring for the largest one.
    for (const auto& vertex : rings[0]) east = std::max(east, vertex[0].get<double>());
    // The western half, running from -180 to -175, is shifted by 360 degrees, so -175 becomes 185
    // and both halves form one ring from 175 to 185.
    EXPECT_EQ(east, 185.0) << rings;
    // The rings go into a search request as they are.
    Json request = kNorthSea;
    request["polygons"] = rings;
    const auto created = Post(*client, request);
    ASSERT_EQ(created->status, 202) << created->body;
    // The joined ring is accepted as it is by a search, which selects five surveys.
    EXPECT_EQ(WaitForEnd(*client, Body(created)["key"])["summary"]["totals"]["surveys"], 5);

    const auto wrong_kind = client->Post("/api/polygons?name=area.txt", split, "application/octet-stream");
    EXPECT_EQ(wrong_kind->status, 400);
    EXPECT_EQ(Body(wrong_kind)["errors"][0]["field"], "name");
    const auto unreadable = client->Post("/api/polygons?name=area.geojson", "{not json", "application/octet-stream");
    EXPECT_EQ(unreadable->status, 400);
    EXPECT_EQ(Body(unreadable)["errors"][0]["field"], "file");
    // The message names the file as the user called it, not where the server kept it.
    EXPECT_NE(Body(unreadable)["error"].get<std::string>().find("area.geojson"), std::string::npos) << unreadable->body;
}

TEST_F(TalvenApi, QueueWithMoreSearchesThanSlots) {
    // A search program that waits before it searches, so that the queue can be seen.
    const std::string slow = sample.folder.write(
        "slow-magscan", "#!/bin/sh\nsleep 1\nexec '" + std::string(TALVEN_BIN_DIR) + "/magscan' \"$@\"\n");
    // owner_all gives the owner read, write and execute permission, so the script can be run as
    // the search program.
    std::filesystem::permissions(slow, std::filesystem::perms::owner_all);
    // One slot and at most two queued: the first search runs, the next two wait, and a fourth is
    // refused.
    TalvenServer server({"--inventory", sample.inventory(), "--work", sample.work(), "--slots", "1",
                         "--max-queued", "2", "--magscan", slow});
    auto client = server.client();
    std::vector<std::string> keys;
    for (int i = 0; i < 3; ++i) {
        const auto created = Post(*client, kNorthSea);
        ASSERT_EQ(created->status, 202) << created->body;
        keys.push_back(Body(created)["key"]);
        // The first takes the slot before the others come, so that two wait.
        for (int wait = 0; i == 0 && wait < 500 && Body(client->Get("/api/searches/" + keys[0]))["state"] == "queued"; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One runs (or is about to), two wait in order.
    const Json third = Body(client->Get("/api/searches/" + keys[2]));
    EXPECT_EQ(third["state"], "queued");
    // The third search is second in line, so queue positions count from 1.
    EXPECT_EQ(third["queue_position"], 2);
    const auto refused = Post(*client, kNorthSea);
    // A full queue is refused with 503, naming "queue" as the field.
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(Body(refused)["errors"][0]["field"], "queue");
    // All three searches must still finish, one after another, in the single slot.
    for (const auto& key : keys) EXPECT_EQ(WaitForEnd(*client, key)["finish"]["ending"], "END") << key;
}

TEST_F(TalvenApi, RefusalsOnLoopback) {
    TalvenServer server({"--inventory", sample.inventory(), "--work", sample.work()});
    auto client = server.client();
    const std::string key = Body(Post(*client, kNorthSea))["key"];
    // An ended search supplies a real key for the file routes below and for the check at the end
    // that nothing changed.
    ASSERT_EQ(WaitForEnd(*client, key)["state"], "ended");
    // Each refusal has a label for the trace, the request to send, the expected status, and the
    // field named by the first error.
    struct Refusal {
        const char* name;
        std::function<httplib::Result(httplib::Client&)> send;
        int status;
        std::string field;
    };
    // 2 << 20 is 2,097,152 blanks, placed inside a title to make a body the server refuses with
    // 413.
    const std::string big(2 << 20, ' ');
    const std::vector<Refusal> refusals = {
        {"another Host (DNS rebinding)",
         [](httplib::Client& c) { return c.Get("/api/databases", {{"Host", "attacker.example:80"}}); }, 403, "Host"},
        {"another Origin",
         [](httplib::Client& c) { return Post(c, kNorthSea, {{"Origin", "http://attacker.example"}}); }, 403,
         "Origin"},
        {"not JSON by its type",
         [](httplib::Client& c) { return c.Post("/api/searches", kNorthSea.dump(), "text/plain"); }, 415,
         "Content-Type"},
        {"oversized body",
         [&](httplib::Client& c) { return c.Post("/api/searches", "{\"title\":\"" + big + "\"}", "application/json"); },
         413, "body"},
        {"not JSON", [](httplib::Client& c) { return c.Post("/api/searches", "{", "application/json"); }, 400,
         "body"},
        {"unknown subset key",
         [](httplib::Client& c) {
             Json body = kNorthSea;
             body["subset"] = "NOSUCH01";
             return Post(c, body);
         },
         400, "subset"},
        {"subset key as a path",
         [](httplib::Client& c) {
             Json body = kNorthSea;
             // A key shaped like a path is refused as malformed with 400, not looked up and
             // reported as 404.
             body["subset"] = "../../x";
             return Post(c, body);
         },
         400, "subset"},
        {"unknown data base",
         [](httplib::Client& c) {
             Json body = kNorthSea;
             body["database"] = "aro009";
             return Post(c, body);
         },
         400, "database"},
        {"years reversed",
         [](httplib::Client& c) {
             Json body = kNorthSea;
             body["years"] = {1990, 1960};
             return Post(c, body);
         },
         400, "years"},
        {"a misspelt field",
         [](httplib::Client& c) {
             Json body = kNorthSea;
             // An unknown field is refused, and the error names it as it was spelt.
             body["yaers"] = {1960, 1990};
             return Post(c, body);
         },
         400, "yaers"},
        {"a file outside the search's list",
         [&](httplib::Client& c) { return c.Get("/api/searches/" + key + "/files/passwd"); }, 404, "name"},
        {"a path as a file name (it reaches no route)",
         [&](httplib::Client& c) { return c.Get("/api/searches/" + key + "/files/..%2F..%2Fetc%2Fpasswd"); }, 404,
         "path"},
        {"another search's file",
         [&](httplib::Client& c) { return c.Get("/api/searches/" + key + "/files/OTHER.lss"); }, 404, "name"},
        {"a key that is no key", [](httplib::Client& c) { return c.Get("/api/searches/..work"); }, 400, "key"},
        {"an unknown key", [](httplib::Client& c) { return c.Get("/api/searches/NOSUCH01"); }, 404, "key"},
        {"deleting an unknown key", [](httplib::Client& c) { return c.Delete("/api/searches/NOSUCH01"); }, 404, "key"},
        {"a page not built", [](httplib::Client& c) { return c.Get("/../CMakeCache.txt"); }, 404, "path"},
    };
    // Every refusal must arrive as a JSON error, whatever route or check produced it.
    for (const auto& refusal : refusals) {
        // SCOPED_TRACE adds the refusal's label to any failure inside the loop.
        SCOPED_TRACE(refusal.name);
        const auto result = refusal.send(*client);
        // A missing response means a transport failure; to_string turns the error into readable
        // text.
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, refusal.status) << result->body;
        // The Content-Type must be exactly application/json, with no charset or other parameter
        // added.
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
        EXPECT_EQ(Body(result)["errors"][0]["field"], refusal.field) << result->body;
    }
    // Nothing was changed by any of them: the one search and its files are all there is.
    EXPECT_EQ(Body(client->Get("/api/searches"))["searches"].size(), 1u);
    // The file routes still serve the search's own list after all the refused file requests.
    EXPECT_EQ(client->Get("/api/searches/" + key + "/files/" + key + ".lss")->status, 200);
}

TEST_F(TalvenApi, TokenOffLoopback) {
    TalvenServer server({"--inventory", sample.inventory(), "--work", sample.work()}, "0.0.0.0");
    ASSERT_EQ(server.token().size(), 32u) << server.address();
    auto client = server.client();
    const auto missing = client->Get("/api/databases");
    EXPECT_EQ(missing->status, 401);
    EXPECT_EQ(Body(missing)["errors"][0]["field"], "token");
    // A bearer token of the right length that is not the server's own is still refused with 401.
    EXPECT_EQ(client->Get("/api/databases", {{"Authorization", "Bearer " + std::string(32, '0')}})->status, 401);
    EXPECT_EQ(client->Get("/api/databases", {{"Authorization", "Bearer " + server.token()}})->status, 200);
    // The page's address with the token: the token becomes a cookie for the page's own requests.
    const auto page = client->Get("/?token=" + server.token());
    ASSERT_EQ(page->status, 200);
    const std::string cookie = page->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
    // Only the cookie's name=value part, the text before its first ';', is sent back, and it is
    // enough to authorise API requests.
    EXPECT_EQ(client->Get("/api/databases", {{"Cookie", cookie.substr(0, cookie.find(';'))}})->status, 200);
}

}  // namespace
