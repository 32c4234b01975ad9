/*
 * Parses talven's command-line options: ArgumentList hands out arguments and option values in
 * order, while WholeOption, RangeOption and RegionOption turn option text into checked numbers,
 * ranges and rings, throwing UsageError with a message that names the option. MagscanPath finds
 * the search program, and ReportUsage turns a UsageError into its message and exit status 2.
 */
#include "talven/command_line.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace talven {

const std::string& ArgumentList::value(const std::string& option) {
    // An option given as the last argument has no value and is a usage error.
    if (done()) throw UsageError("option '" + option + "' needs a value");
    return next();
}

long WholeOption(const std::string& option, const std::string& text, long low, long high) {
    std::size_t used = 0;
    long value = 0;
    try {
        // stol stops at the first character that is not part of a number; an out-of-range or
        // unparsable value throws, which is turned into used 0.
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole text must be a number within [low, high]: "12x" parses 2 of 3 characters and is
    // rejected.
    if (used == 0 || used != text.size() || value < low || value > high)
        throw UsageError(option + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                         ", not '" + text + "'");
    return value;
}

criteria_tool::CriteriaRange RangeOption(const std::string& option, const std::string& text) {
    // The dash is searched from index 1, so a leading minus is not a separator. "1990-2000" gives
    // 1990 to 2000; "1995" gives 1995 to 1995; "-5" is parsed as one value and fails the lower
    // bound 0.
    const auto dash = text.find('-', 1);
    const std::string from = text.substr(0, dash);
    const std::string to = dash == std::string::npos ? from : text.substr(dash + 1);
    return {static_cast<std::int32_t>(WholeOption(option, from, 0, 99999999)),
            static_cast<std::int32_t>(WholeOption(option, to, 0, 99999999))};
}

criteria_tool::Ring RegionOption(const std::string& text) {
    std::vector<double> values;
    std::size_t start = 0;
    for (;;) {
        const auto slash = text.find('/', start);
        // Takes the text up to the next slash, or the rest after the last one.
        const std::string part = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        std::size_t used = 0;
        double value = 0;
        try {
            value = std::stod(part, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // Each part must be a number in full, so an empty part such as in "1//2/3" is rejected.
        if (used == 0 || used != part.size())
            throw UsageError("--region takes W/E/S/N in degrees (e.g. -2/6/54/61), not '" + text + "'");
        values.push_back(value);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Exactly four parts: "1/2/3" and "1/2/3/4/5" are both rejected.
    if (values.size() != 4) throw UsageError("--region takes four numbers W/E/S/N, not '" + text + "'");
    double west = values[0], east = values[1];
    const double south = values[2], north = values[3];
    if (south >= north) throw UsageError("--region: the south edge must lie below the north edge");
    if (west == east) throw UsageError("--region: the west and east edges are the same");
    // A region whose west edge lies east of its east edge crosses the 180-degree meridian.
    if (west > east) east += 360.0;
    // Corners in the order south-west, south-east, north-east, north-west; e.g. 170/-170/10/20
    // becomes east 190, a box spanning 170 to 190.
    return {{west, south}, {east, south}, {east, north}, {west, north}};
}

std::string MagscanPath(const std::string& chosen) {
    // An explicit choice wins, then a non-empty TALVEN_MAGSCAN, then magscan in this program's own
    // folder.
    if (!chosen.empty()) return chosen;
    if (const char* from_environment = std::getenv("TALVEN_MAGSCAN"); from_environment && *from_environment)
        return from_environment;
    std::error_code error;
    // Reads the path of the running executable from /proc; when that fails, the bare name
    // "magscan" is returned.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return (self.parent_path() / "magscan").string();
    return "magscan";
}

int ReportUsage(const UsageError& error) {
    std::cerr << "talven: " << error.what() << "\nTry 'talven --help'.\n";
    return kExitUsage;
}

}  // namespace talven
