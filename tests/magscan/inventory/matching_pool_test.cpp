// Surveys matched on a pool of workers: the outcomes come in walk order and match what one thread
// finds, and an error comes where its survey's outcome is taken.
#include "magscan/inventory/matching_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "magscan/format/search_error.h"
#include "tests/magscan/support/search_bench.h"

namespace {

// Surveys along 15 N, each starting further east, so that some cross the box 10-20 N, 30-34.5 E,
// some end in it, some miss it; their tracks run from 40 to 400 points.
std::string Surveys(int count) {
    std::string text;
    for (int s = 0; s < count; ++s) {
        std::string points;
        const int n = 40 + (s * 37) % 360;
        for (int i = 0; i < n; ++i)
            points += "POINT 15 " + std::to_string(20 + s + 0.05 * i) + " 022222 " + std::to_string(i + 1) + " 0.5\n";
        char keld[9];
        std::snprintf(keld, sizeof keld, "AB%06d", 10001 + s);
        text += SurveyText(keld, "22222", "RECORDS 1000\nMILES 200\n" + points);
    }
    return text;
}

struct Taken {
    std::int32_t location;
    SurveyVerdict verdict;
    std::string line;
    std::array<float, 6> miles;
    bool operator==(const Taken&) const = default;
};

// The locations of the bench's blocks, in the order of the file.
std::vector<std::int32_t> Locations(const SearchBench& bench, int count) {
    std::vector<std::int32_t> locations;
    for (int s = 0; s < count; ++s) {
        char keld[9];
        std::snprintf(keld, sizeof keld, "AB%06d", 10001 + s);
        locations.push_back(bench.location(keld));
    }
    std::sort(locations.begin(), locations.end());
    return locations;
}

// Hands every block over (every third read in order; four in every eight matched on the walk's
// thread, between surveys handed to the workers) and collects the outcomes as taken.
std::vector<Taken> Matched(SearchBench& bench, const std::vector<std::int32_t>& locations, int threads) {
    MatchingPool pool(bench.criteria, bench.family, false, bench.inventory, threads);
    std::vector<Taken> taken;
    const MatchingPool::Consumer take = [&](const MatchingPool::Outcome& outcome) {
        taken.push_back({outcome.location, outcome.verdict,
                         outcome.verdict == SurveyVerdict::Pass ? outcome.match.results_line.value_or("") : "",
                         outcome.match.values.miles});
    };
    for (std::size_t i = 0; i < locations.size(); ++i) {
        const BlockHead head = bench.inventory.read_block_head(locations[i]);
        pool.submit(locations[i], head, bench.codes(head), 1, i % 3 == 0, i / 4 % 2 == 1);
        pool.take_ready(take);
    }
    pool.take_all(take);
    return taken;
}

}  // namespace

TEST(MatchingPool, OutcomesComeInWalkOrderAsOneThreadFindsThem) {
    constexpr int kSurveys = 40;
    SearchBench bench(Surveys(kSurveys));
    bench.add_polygon({{10, 30}, {10, 34.5f}, {20, 34.5f}, {20, 30}});
    const std::vector<std::int32_t> locations = Locations(bench, kSurveys);
    const std::vector<Taken> one = Matched(bench, locations, 1);
    ASSERT_EQ(one.size(), locations.size());
    int selected = 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].location, locations[i]);
        selected += one[i].verdict == SurveyVerdict::Pass;
    }
    // Both answers occur, so the comparison below means something.
    EXPECT_GT(selected, 3);
    EXPECT_LT(selected, kSurveys - 3);
    for (int threads : {2, 3, 8}) EXPECT_EQ(Matched(bench, locations, threads), one) << threads << " threads";
}

TEST(MatchingPool, AnErrorComesAfterTheSurveysBeforeIt) {
    constexpr int kSurveys = 12;
    SearchBench bench(Surveys(kSurveys));
    bench.add_polygon({{10, 30}, {10, 34.5f}, {20, 34.5f}, {20, 30}});
    const std::vector<std::int32_t> locations = Locations(bench, kSurveys);
    // The last block's track loses its end point: reading on for it goes beyond the end.
    bench.cut_inventory(1);
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        MatchingPool pool(bench.criteria, bench.family, false, bench.inventory, threads);
        std::vector<std::int32_t> taken;
        const MatchingPool::Consumer take = [&](const MatchingPool::Outcome& outcome) { taken.push_back(outcome.location); };
        try {
            for (std::int32_t location : locations) {
                const BlockHead head = bench.inventory.read_block_head(location);
                pool.submit(location, head, bench.codes(head), 1, true);
                pool.take_ready(take);
            }
            pool.take_all(take);
            ADD_FAILURE() << "no error";
        } catch (const SearchError& error) {
            EXPECT_NE(std::string(error.what()).find("read beyond the end of the inventory"), std::string::npos) << error.what();
        }
        EXPECT_EQ(taken, std::vector<std::int32_t>(locations.begin(), locations.end() - 1));
    }
}
