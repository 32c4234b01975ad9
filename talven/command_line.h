#pragma once
// What every talven command shares: its usage errors (exit status 2, "talven: <what>" and a hint
// on standard error), the options' values read as numbers and ranges, and the programs it starts.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/lib/criteria_text.h"

namespace talven {

inline constexpr int kExitUsage = 2;

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Arguments read one by one, options with their values.
class ArgumentList {
public:
    explicit ArgumentList(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
    bool done() const { return next_ >= arguments_.size(); }
    const std::string& next() { return arguments_[next_++]; }
    // The value of the option just read. Throws UsageError when there is none.
    const std::string& value(const std::string& option);

private:
    std::vector<std::string> arguments_;
    std::size_t next_ = 0;
};

// "A-B" as a range; "A" alone as A-A. Throws UsageError naming the option.
criteria_tool::CriteriaRange RangeOption(const std::string& option, const std::string& text);
// "W/E/S/N" as a ring; W greater than E crosses the 180-degree meridian.
criteria_tool::Ring RegionOption(const std::string& text);
long WholeOption(const std::string& option, const std::string& text, long low, long high);

// The search program: $TALVEN_MAGSCAN, else magscan beside this program.
std::string MagscanPath(const std::string& chosen);

// Prints the usage error and the hint; returns the exit status.
int ReportUsage(const UsageError& error);

}  // namespace talven
