#pragma once
// Progress of a long run as "0...10...20...30...40...50...60...70...80...90...100 - done." on
// standard error, shown only when standard error is a terminal and the run is not quiet, so that
// it never lands in a file or a pipe.
#include <ostream>

namespace platform {

class ProgressMeter {
public:
    // A meter that writes to `out` when `shown`; otherwise it writes nothing.
    ProgressMeter(std::ostream& out, bool shown);
    // The meter of a program: standard error, shown when it is a terminal and not `quiet`.
    static ProgressMeter ForTerminal(bool quiet);

    // The share of the work done, 0 to 1; the meter only moves forward.
    void update(double fraction);
    // Completes the line, when anything was shown.
    void finish();
    // Ends a line left open by a run that stops before the end, so that its message starts a line.
    void interrupt();
    bool shown() const { return out_ != nullptr; }

private:
    std::ostream* out_;
    int steps_ = -1;  // 2.5 % steps written so far; -1 before the first
};

}  // namespace platform
