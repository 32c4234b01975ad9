// talven search against the same search written by hand: a criteria file of the same groups,
// searched by magscan directly, must give the same surveys and miles.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/e2e/program_runner.h"
#include "tests/talven/talven_fixture.h"

namespace {

using talven_test::Summary;
using test_support::read_file;

// The survey lines of a results file: after the header and polygon records, up to the trailer.
std::vector<std::string> SurveyLines(const std::string& results) {
    std::vector<std::string> lines;
    std::istringstream in(results);
    std::string line;
    std::getline(in, line);
    // Offsets 33-35 of the header line hold the number of polygons; abs() ignores a sign.
    const int polygons = std::abs(std::stoi(line.substr(33, 3)));
    // With no polygons, survey lines start right after the header.
    bool in_surveys = polygons == 0;
    int closed = 0;
    while (std::getline(in, line)) {
        // This line is the trailer; neither it nor anything after it is returned.
        if (line == "99999999 99999999") break;
        if (in_surveys) {
            lines.push_back(line);
        } else if (std::abs(std::stoi(line.substr(18, 3))) == std::stoi(line.substr(21, 3)) && ++closed == polygons) {
            in_surveys = true;
        }
    }
    return lines;
}

// The key talven printed: "talven: search KEY in FOLDER".
std::string KeyOf(const std::string& errors) {
    const auto at = errors.find("talven: search ");
    // Gives an empty key when the message is missing, and the caller's size check then fails.
    return at == std::string::npos ? std::string() : errors.substr(at + 15, 8);
}

struct Case {
    const char* name;
    std::string criteria;  // the groups after DATA, written by hand
    std::vector<std::string> options;
    // Zero means no count is given; the test then only requires more than 20 lines.
    std::size_t surveys;  // selected, counted from the sample data's own description
};

TEST(TalvenSearch, SameSurveysAndMilesAsAHandWrittenCriteriaFile) {
    // In the meridian case the region 175/-175 runs west to east across 180 degrees, so the
    // hand-written east edge is -175 + 360 = 185.
    const std::vector<Case> cases = {
        {"North Sea box, years, every parameter",
         " TYPE\nBOTH\n+YEAR\n1960 1990\n+PARA\n11111\n+POLY\n54 -2\n54 6\n61 6\n61 -2\n99 0\n99 0\n",
         {"--region", "-2/6/54/61", "--kind", "both", "--years", "1960-1990", "--param", "total_field", "--param",
          "xyz_components", "--param", "dhz_components", "--param", "residual_field", "--param", "radiometrics"},
         5},
        {"across the 180-degree meridian",
         "+POLY\n-30 175\n-30 185\n-10 185\n-10 175\n99 0\n99 0\n",
         {"--region", "175/-175/-30/-10"},
         5},
        {"a polygon from a vector file",
         "+POLY\n54 -2\n54 6\n61 6\n61 -2\n99 0\n99 0\n",
         {"--polygon", "box.geojson"},
         7},
        {"excluded identifiers, digital data, no polygon",
         "-SURV\nNS-81A\nCA92-01\n99999999\n TYPE\nDIGI\n",
         {"--survey", "-NS-81A", "--survey", "-CA92-01", "--kind", "digital"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh inventory and work folder, so the two searches cannot see each
        // other's results.
        talven_test::SampleFolders sample;
        sample.folder.write("box.geojson", R"({"type": "Polygon", "coordinates": [[[-2, 54], [6, 54], [6, 61], [-2, 61], [-2, 54]]]})");
        // The hand-written file adds the KEY and DATA groups in front of the case's groups, and
        // END after them.
        sample.folder.write("work/HAND01.cri", " KEY\nHAND01\n DATA\naro001 Sample\n" + c.criteria + " END\n");
        // magscan is given the data base, the key, the inventory folder and the work folder.
        const auto hand = e2e::Run(sample.folder, "magscan", {"aro001", "HAND01", "inv", "work"});
        // SEARCH.FIN starts with "END" padded to six characters when magscan finished without
        // error.
        ASSERT_EQ(read_file(sample.folder / "work/HAND01/SEARCH.FIN").substr(0, 6), "END   ") << hand.errors;

        std::vector<std::string> args = {"search", "--db", "aro001", "--inventory", "inv", "--work", "work",
                                         "--complete"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto outcome = e2e::Run(sample.folder, "talven", args);
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        const std::string key = KeyOf(outcome.errors);
        ASSERT_EQ(key.size(), 8u) << outcome.errors;
        const std::string hand_list = read_file(sample.folder / "work/HAND01/HAND01.lsl");
        // Only the summaries are compared, since the criteria reports of the two searches differ.
        EXPECT_EQ(Summary(outcome.window), Summary(hand_list));
        // What talven printed must be the list it left in its own folder.
        EXPECT_EQ(outcome.window, read_file(sample.folder / ("work/" + key + "/" + key + ".lsl")));
        const auto lines = SurveyLines(read_file(sample.folder / ("work/" + key + ".mgn")));
        EXPECT_EQ(lines, SurveyLines(read_file(sample.folder / "work/HAND01.mgn")));
        // A count of zero means this case has no fixed count.
        if (c.surveys) EXPECT_EQ(lines.size(), c.surveys);
        else EXPECT_GT(lines.size(), 20u);
        // The window text came on standard error as the search ran.
        EXPECT_NE(outcome.errors.find("Geophysical data summary"), std::string::npos);
    }
}

TEST(TalvenSearch, OutputFormats) {
    talven_test::SampleFolders sample;
    const std::vector<std::string> base = {"search", "-q", "--db", "aro001", "--inventory", "inv",
                                           "--work", "work", "--region", "-2/6/54/61"};
    // Appends the extra options to the shared North Sea search and runs talven.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return e2e::Run(sample.folder, "talven", args);
    };
    const auto table = with({});
    ASSERT_EQ(table.status, 0) << table.errors;
    EXPECT_EQ(table.errors, "");  // -q
    // The table's project line shows the North Sea project with 7 surveys.
    EXPECT_NE(table.window.find("North Sea         7"), std::string::npos) << table.window;

    // The concise list's project line: surveys, then the miles of each component and the records.
    std::vector<std::string> numbers;
    {
        const auto at = table.window.find("North Sea ");
        ASSERT_NE(at, std::string::npos) << table.window;
        // "North Sea " is 10 characters; the numbers after it run to the end of that line.
        std::istringstream line(table.window.substr(at + 10, table.window.find('\n', at) - at - 10));
        for (std::string number; line >> number;) numbers.push_back(number);
        ASSERT_EQ(numbers.size(), 8u) << table.window;
    }
    std::string project_row = "North Sea";
    // The CSV row must carry the same eight numbers as the table, joined by commas.
    for (const auto& number : numbers) project_row += "," + number;
    const auto csv = with({"--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.errors;
    EXPECT_EQ(csv.window,
              "project,surveys,navigation,total_field,xyz_components,dhz_components,residual_field,radiometrics,"
              "digital_records\n" + project_row + "\n");

    const auto json = with({"--format", "json", "--complete"});
    ASSERT_EQ(json.status, 0) << json.errors;
    // numbers[1] is the navigation miles column.
    EXPECT_NE(json.window.find("\"navigation\": " + numbers[1]), std::string::npos) << json.window;
    EXPECT_NE(json.window.find("\"ending\": \"END\""), std::string::npos);

    const auto gpkg = with({"--format", "gpkg", "--output", "tracks.gpkg"});
    ASSERT_EQ(gpkg.status, 0) << gpkg.errors;
    EXPECT_EQ(read_file(sample.folder / "tracks.gpkg").substr(0, 15), "SQLite format 3");
}

TEST(TalvenSearch, ExitStatusOfUsageErrorsAndFailedSearches) {
    talven_test::SampleFolders sample;
    struct Refusal {
        std::vector<std::string> args;
        int status;
        std::string error;
    };
    // Each usage error exits with 2 and prints two lines: the message, then the help hint.
    const std::vector<Refusal> refusals = {
        {{"search", "--db", "aro001", "--inventory", "inv"}, 2, "talven: missing --work DIR\nTry 'talven --help'.\n"},
        {{"search", "--bogus"}, 2, "talven: unknown option '--bogus'\nTry 'talven --help'.\n"},
        {{"frobnicate"}, 2, "talven: unknown command frobnicate\nTry 'talven --help'.\n"},
        {{"search", "--db", "aro001", "--inventory", "inv", "--work", "work", "--years", "1990-1975"}, 2,
         "talven: years: the first is later than the last\nTry 'talven --help'.\n"},
        {{"search", "--db", "aro001", "--inventory", "inv", "--work", "work", "--region", "1/2/3"}, 2,
         "talven: --region takes four numbers W/E/S/N, not '1/2/3'\nTry 'talven --help'.\n"},
        {{"search", "--db", "aro001", "--inventory", "inv", "--work", "work", "--subset", "NOSUCH"}, 2,
         "talven: --subset: the work folder holds no results of a search NOSUCH\nTry 'talven --help'.\n"},
        {{"search", "--db", "aro001", "--inventory", "inv", "--work", "work", "--survey", "A", "--survey", "-B"}, 2,
         "talven: --survey: a list either includes or excludes; '-B' mixes them\nTry 'talven --help'.\n"},
    };
    for (const auto& refusal : refusals) {
        // The last argument labels each case in failure messages.
        SCOPED_TRACE(refusal.args.back());
        const auto outcome = e2e::Run(sample.folder, "talven", refusal.args);
        EXPECT_EQ(outcome.status, refusal.status);
        EXPECT_EQ(outcome.errors, refusal.error);
    }
    // A search that ends with ERROR: a data base without an inventory.
    const auto failed =
        e2e::Run(sample.folder, "talven", {"search", "-q", "--db", "aro002", "--inventory", "inv", "--work", "work"});
    // A search that ends with ERROR exits with 1, unlike a usage error.
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.errors.find("ended with ERROR: Sorry, I did not find the Inventory:"), std::string::npos)
        << failed.errors;
    const auto version = e2e::Run(sample.folder, "talven", {"--version"});
    // --version prints to standard output and exits with 0.
    EXPECT_EQ(version.window, "talven (TALVEN) 1.0.0\n");
    EXPECT_EQ(version.status, 0);
}

}  // namespace
