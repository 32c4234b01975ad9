// The envelope screen answers as the crossing test does, on random points and where the test is
// most delicate.
#include "magscan/geometry/polygon_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "magscan/geometry/point_in_polygon.h"
#include "tests/magscan/support/polygon_values.h"

TEST(PolygonScreen, AgreesWithThePointInPolygonTest) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> lat(-90, 90), lon(-180, 360), jitter(-0.0008f, 0.0008f);
    // A star, a wrapped polygon, one with an edge too flat for the test, and one on the meridian.
    std::vector<float> polygons = {10};
    for (int k = 0; k < 10; ++k) {
        const double angle = 2 * M_PI * k / 10, radius = k % 2 ? 8 : 20;
        polygons.push_back(static_cast<float>(10 + radius * std::sin(angle)));
        polygons.push_back(static_cast<float>(20 + radius * std::cos(angle)));
    }
    const std::vector<float> others = {-4, 50, 160, 50, 200, 60, 200, 60, 160,
                                       4, -30, -10, -30.0003f, 10, -20, 10, -20, -10,
                                       3, 70, 180, 80, 180, 75, 170};
    polygons.insert(polygons.end(), others.begin(), others.end());
    const std::vector<AreaPolygon> areas = Polygons(polygons);
    ASSERT_EQ(areas.size(), 4u);
    const PolygonScreen screen(areas);
    auto reference = [&](float la, float lo) {
        for (const AreaPolygon& polygon : areas)
            if (PointInPolygon(polygon, la, lo)) return true;
        return false;
    };
    for (int i = 0; i < 200000; ++i) {
        float la = lat(random), lo = lon(random);
        // Points near vertex latitudes and the flat edge, where the test is most delicate.
        if (i % 4 == 1) la = -30.0f + jitter(random);
        if (i % 4 == 2) la = 50.0f + jitter(random);
        ASSERT_EQ(screen.holds(la, lo), reference(la, lo)) << la << " " << lo;
    }
}
