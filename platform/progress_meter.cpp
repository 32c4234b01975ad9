/*
 * Draws the meter in 40 steps. steps_ is -1 before anything is written and kSteps + 1 once the
 * line is closed, so updates after a close write nothing.
 */
#include "platform/progress_meter.h"

#include <algorithm>
#include <iostream>

#include "platform/terminal.h"

namespace platform {

namespace {
constexpr int kSteps = 40;  // a dot every 2.5 %, a number every 10 %
}

ProgressMeter::ProgressMeter(std::ostream& out, bool shown) : out_(shown ? &out : nullptr) {}

ProgressMeter ProgressMeter::ForTerminal(bool quiet) { return ProgressMeter(std::cerr, !quiet && stderr_is_terminal()); }

void ProgressMeter::update(double fraction) {
    if (!out_) return;
    // Example: from -1, a fraction of 0.26 reaches step 10 and writes "0...10...20..", since step
    // 0 writes "0" and every fourth step writes its tens.
    const int reached = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * kSteps);
    if (reached <= steps_) return;
    for (int step = steps_ + 1; step <= reached; ++step) {
        if (step % 4 == 0) *out_ << step / 4 * 10;
        else *out_ << '.';
    }
    steps_ = reached;
    *out_ << std::flush;
}

void ProgressMeter::finish() {
    // Nothing was shown yet (-1), or the line is already closed.
    if (!out_ || steps_ < 0 || steps_ > kSteps) return;
    update(1.0);
    *out_ << " - done.\n" << std::flush;
    steps_ = kSteps + 1;
}

void ProgressMeter::interrupt() {
    if (!out_ || steps_ < 0 || steps_ > kSteps) return;
    *out_ << '\n' << std::flush;
    steps_ = kSteps + 1;
}

}  // namespace platform
