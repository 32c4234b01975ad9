/*
 * Checks a coordinate pair against the globe's ranges, returning a message for the first one out
 * of range.
 */
#include "magscan/geometry/vertex_bounds.h"

#include "magscan/format/fixed_format.h"

namespace {

// A coordinate as the messages show it.
std::string DegreesText(float degrees) {
    const std::string field = fixed::F(degrees, 48, 3);
    return field.substr(field.find_first_not_of(' '));
}

}  // namespace

std::optional<std::string> VertexOffTheGlobe(float lat, float lon) {
    // Negated comparisons make NaN fail and get a message too.
    if (!(lat >= -90.0f && lat <= 90.0f)) return "latitude " + DegreesText(lat) + " lies beyond +-90";
    if (!(lon >= -180.0f && lon <= 360.0f)) return "longitude " + DegreesText(lon) + " lies outside -180..360";
    return std::nullopt;
}
