/*
 * Iterates Vincenty's inverse formula on reduced latitudes until the longitude difference on the
 * auxiliary sphere settles, then sums the series for the arc length on the ellipsoid.
 * VincentyMiles divides that length by 1852, giving nautical miles.
 */
#pragma once
// Geodesic distance on the WGS84 ellipsoid by Vincenty's inverse formula, written apart from the
// library the tools use, to check the lengths they store. Good to well under a millimetre for
// points that are not nearly antipodal.
#include <cmath>
#include <numbers>

namespace test_support {

// Latitudes and longitudes are in degrees; the result is in metres.
inline double VincentyMetres(double lat1, double lon1, double lat2, double lon2) {
    constexpr double a = 6378137.0, f = 1.0 / 298.257223563, b = a * (1.0 - f);
    constexpr double rad = std::numbers::pi / 180.0;
    if (lat1 == lat2 && lon1 == lon2) return 0.0;
    const double L = (lon2 - lon1) * rad;
    const double U1 = std::atan((1.0 - f) * std::tan(lat1 * rad)), U2 = std::atan((1.0 - f) * std::tan(lat2 * rad));
    const double sinU1 = std::sin(U1), cosU1 = std::cos(U1), sinU2 = std::sin(U2), cosU2 = std::cos(U2);
    double lambda = L, sin_sigma = 0, cos_sigma = 0, sigma = 0, cos2_alpha = 0, cos_2sm = 0;
    // At most 1000 rounds; if lambda never settles, as for nearly antipodal points, the last value
    // is used and no error is raised.
    for (int i = 0; i < 1000; ++i) {
        const double sl = std::sin(lambda), cl = std::cos(lambda);
        sin_sigma = std::hypot(cosU2 * sl, cosU1 * sinU2 - sinU1 * cosU2 * cl);
        // A zero sin_sigma would divide by zero just below, so 0 is returned instead.
        if (sin_sigma == 0.0) return 0.0;
        cos_sigma = sinU1 * sinU2 + cosU1 * cosU2 * cl;
        sigma = std::atan2(sin_sigma, cos_sigma);
        const double sin_alpha = cosU1 * cosU2 * sl / sin_sigma;
        cos2_alpha = 1.0 - sin_alpha * sin_alpha;
        // Both points on the equator give cos2_alpha of 0, so cos_2sm is taken as 0 rather than
        // divided by zero.
        cos_2sm = cos2_alpha != 0.0 ? cos_sigma - 2.0 * sinU1 * sinU2 / cos2_alpha : 0.0;
        const double C = f / 16.0 * cos2_alpha * (4.0 + f * (4.0 - 3.0 * cos2_alpha));
        const double before = lambda;
        lambda = L + (1.0 - C) * f * sin_alpha *
                         (sigma + C * sin_sigma * (cos_2sm + C * cos_sigma * (-1.0 + 2.0 * cos_2sm * cos_2sm)));
        // Stops once lambda changes by less than 1e-13 radians.
        if (std::abs(lambda - before) < 1e-13) break;
    }
    const double u2 = cos2_alpha * (a * a - b * b) / (b * b);
    const double A = 1.0 + u2 / 16384.0 * (4096.0 + u2 * (-768.0 + u2 * (320.0 - 175.0 * u2)));
    const double B = u2 / 1024.0 * (256.0 + u2 * (-128.0 + u2 * (74.0 - 47.0 * u2)));
    const double delta = B * sin_sigma *
                         (cos_2sm + B / 4.0 *
                                        (cos_sigma * (-1.0 + 2.0 * cos_2sm * cos_2sm) -
                                         B / 6.0 * cos_2sm * (-3.0 + 4.0 * sin_sigma * sin_sigma) *
                                             (-3.0 + 4.0 * cos_2sm * cos_2sm)));
    return b * A * (sigma - delta);
}

inline double VincentyMiles(double lat1, double lon1, double lat2, double lon2) {
    // 1852 metres make one nautical mile, so 3704 metres gives 2.0.
    return VincentyMetres(lat1, lon1, lat2, lon2) / 1852.0;
}

}  // namespace test_support
