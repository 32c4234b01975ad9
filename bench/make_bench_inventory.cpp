// Generates a large synthetic "aro" inventory for the benchmarks, streaming one block at a time so
// memory stays small whatever the size.
//
//   make_bench_inventory FOLDER DATABASE SURVEYS MIN_POINTS MAX_POINTS [SEED]
//
// A tenth of the surveys lie inside a circle of radius 3 degrees around 45N 10E (the benchmark's
// search polygon has radius 4), a twentieth in a ring 5 to 7 degrees around it (same 10-degree
// squares, outside the polygon), the rest anywhere else on the globe. KELD numbers are
// "P" + three-digit project + four-digit survey, forty surveys per project.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "magscan/format/fixed_format.h"
#include "tools/lib/inventory_writer.h"

namespace {

constexpr double kCentreLat = 45.0;
constexpr double kCentreLon = 10.0;
constexpr double kPi = 3.14159265358979323846;

struct Settings {
    std::string folder, database;
    std::size_t surveys = 0, min_points = 0, max_points = 0;
    // Used when no SEED argument is given; PointCount and MakeSurvey both seed their generators
    // from it, so the same arguments give the same inventory.
    std::uint32_t seed = 7;
};

// Forty surveys per project: index 85 gives project 85 / 40 = 2 and survey 85 % 40 = 5.
std::string KeldOf(std::size_t index) {
    return std::string("P")
        .append(fixed::I(static_cast<std::int64_t>(index / 40), 3, 3))
        .append(fixed::I(static_cast<std::int64_t>(index % 40), 4, 4));
}

// Seeded only by the settings seed and the survey index, so main can learn every count before
// planning and MakeSurvey later draws the same count for the same index; with seed 7, survey 3
// uses 7 * 7919 + 3 = 55436.
std::size_t PointCount(const Settings& s, std::size_t index) {
    std::mt19937 random(s.seed * 7919u + static_cast<std::uint32_t>(index));
    return std::uniform_int_distribution<std::size_t>(s.min_points, s.max_points)(random);
}

// Where the survey's block of flight lines starts.
void PlaceSurvey(std::mt19937& random, std::size_t index, double& lat, double& lon) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Kinds 0 and 1 are a tenth of the surveys, kind 2 a twentieth, and kinds 3 to 19 the rest.
    const std::size_t kind = index % 20;
    // Inside the polygon the radius is 3 times the square root of a uniform draw, so starts spread
    // evenly over the disc rather than crowding its centre.
    if (kind < 2 || kind == 2) {
        // kinds 0, 1: inside the polygon; kind 2: in the ring around it
        const double radius = kind == 2 ? 5.0 + 2.0 * unit(random) : 3.0 * std::sqrt(unit(random));
        const double angle = 2.0 * kPi * unit(random);
        lat = kCentreLat + radius * std::sin(angle) - 0.25;
        lon = kCentreLon + radius * std::cos(angle) - 0.5;
        return;
    }
    // Starts lie between 60S and 65N and between 179W and 178E; a start in the box 30 to 60N, 10W
    // to 30E is drawn again, and that box holds the whole 7-degree ring around 45N 10E, so these
    // surveys never reach the ring.
    do {
        lat = -60.0 + 125.0 * unit(random);
        lon = -179.0 + 357.0 * unit(random);
    } while (lat > 30.0 && lat < 60.0 && lon > -10.0 && lon < 30.0);
}

// A different multiplier from PointCount's keeps this generator apart from the count's; the count
// itself comes from PointCount, so it matches the plan.
builder::SurveyInput MakeSurvey(const Settings& s, std::size_t index) {
    std::mt19937 random(s.seed * 104729u + static_cast<std::uint32_t>(index));
    builder::SurveyInput survey;
    survey.keld = KeldOf(index);
    survey.survey_id = std::string("S").append(fixed::I(static_cast<std::int64_t>(index), 7, 7));
    // A YYYYMMDD date that steps one year per index over thirty years: index 5 gives 19850101.
    survey.date_added = 19800101 + static_cast<std::int32_t>(index % 30) * 10000;
    static const char* kCodes[] = {"22000", "33000", "22200", "22022", "52000"};
    survey.availability = kCodes[index % 5];
    // Two digits from 1 to 40 followed by 01, so index 40 wraps back to index 0's volume.
    survey.volume = fixed::I(static_cast<std::int64_t>(1 + index % 40), 2, 2) + "01";
    survey.data_file = survey.keld;
    survey.first_year = static_cast<std::int16_t>(1960 + index % 40);
    survey.last_year = survey.first_year;
    survey.header_lines = {survey.keld + " SYNTHETIC AEROMAGNETIC SURVEY", "  PLATFORM:         FIXED WING",
                           std::string("BENCHMARK PROJECT ").append(survey.keld, 0, 4)};

    double lat0 = 0, lon0 = 0;
    PlaceSurvey(random, index, lat0, lon0);
    const std::size_t count = PointCount(s, index);
    const std::size_t per_line = 100;
    const double step = 0.01;  // degrees of longitude between points: about 0.4 nautical miles
    survey.points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Points fill flight lines of 100; latitude steps 0.02 degrees per line and repeats after
        // 25 lines, so longer surveys refly the same block.
        const std::size_t line = i / per_line, along = i % per_line;
        const double lat = lat0 + 0.02 * static_cast<double>(line % 25);
        double lon = lon0 + step * static_cast<double>(line % 2 ? per_line - 1 - along : along);
        if (lon > 180.0) lon -= 360.0;
        builder::PointInput point;
        // Rounded to ten-thousandths of a degree: 45.25 degrees is stored as 452500.
        point.lat = static_cast<std::int32_t>(std::lround(lat * 10000.0));
        point.lon = static_cast<std::int32_t>(std::lround(lon * 10000.0));
        point.code = {'0', '2', '2', '0', '0', '0'};
        point.record = static_cast<std::int32_t>(i + 1);
        point.stretch = 4;
        survey.points.push_back(point);
    }
    survey.digital_records = static_cast<std::int32_t>(count);
    // Rounded down at 0.4 nautical miles per point: 1234 points give 493 miles.
    survey.track_miles = static_cast<std::int32_t>(count * 4 / 10);
    return survey;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::cerr << "usage: make_bench_inventory FOLDER DATABASE SURVEYS MIN_POINTS MAX_POINTS [SEED]\n";
        return 2;
    }
    Settings s;
    s.folder = argv[1];
    s.database = argv[2];
    // strtoull gives 0 for text that is not a number.
    s.surveys = std::strtoull(argv[3], nullptr, 10);
    s.min_points = std::strtoull(argv[4], nullptr, 10);
    s.max_points = std::strtoull(argv[5], nullptr, 10);
    if (argc > 6) s.seed = static_cast<std::uint32_t>(std::strtoul(argv[6], nullptr, 10));

    // Only each survey's keld and count are held up front, which PlanInventory needs to lay out
    // the header and every block before any survey is generated.
    std::vector<std::string> kelds(s.surveys);
    std::vector<std::size_t> counts(s.surveys);
    for (std::size_t i = 0; i < s.surveys; ++i) {
        kelds[i] = KeldOf(i);
        counts[i] = PointCount(s, i);
    }
    builder::BuildOptions options;
    // A fixed sort date keeps the output identical from run to run.
    options.date_sorted = 20260101;
    try {
        const builder::InventoryPlan plan = builder::PlanInventory(kelds, counts, options);
        const std::string base = s.folder + "/" + fixed::A(s.database, 6);
        std::ofstream out(base + ".inv", std::ios::binary | std::ios::trunc);
        const auto header = EncodeHeader(plan.header);
        out.write(reinterpret_cast<const char*>(header.data()), header.size());
        std::size_t points = 0;
        // Each survey is generated and written alone, in the plan's file order, so memory is
        // bounded by the largest survey.
        for (std::size_t index : plan.file_order) {
            const builder::SurveyInput survey = MakeSurvey(s, index);
            points += survey.points.size();
            const auto block = builder::EncodeBlock(survey, plan.blocks[index], builder::Family::Aro);
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
        }
        std::ofstream(base + ".cod") << "ZZZZ Benchmark      \n";
        // A stream's failure state persists once set, so this one check covers the header and
        // every block written.
        if (!out) throw builder::InputError("cannot write " + base + ".inv");
        std::cout << "wrote " << base << ".inv: " << s.surveys << " surveys, " << points << " track points, "
                  << plan.header.loceof - 1 << " records\n";
    } catch (const builder::InputError& error) {
        std::cerr << "make_bench_inventory: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
