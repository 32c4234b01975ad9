/*
 * Tests the standard command-line convention and the progress meter, each by comparing whole
 * results against tables or whole output text. TakeStandardOptions takes the quiet switch and the
 * help or version request out of any position and leaves the other arguments in order.
 * ProgressMeter writes to a stream that the test supplies, so each expectation is the exact text a
 * sequence of calls produced.
 */
#include "platform/command_convention.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/progress_meter.h"

namespace {

using platform::StandardRequest;

// A help or version request leaves the arguments unchanged in rest, and help wins over version
// when both appear. Only the quiet switch is ever removed.
TEST(StandardOptions, TakenFromAnywhereAndTheRestKeptInOrder) {
    struct Case {
        std::vector<std::string> args;
        StandardRequest request;
        bool quiet;
        std::vector<std::string> rest;
    };
    const Case cases[] = {
        {{}, StandardRequest::Run, false, {}},
        {{"a", "-q", "b"}, StandardRequest::Run, true, {"a", "b"}},
        {{"--quiet", "--order", "chain"}, StandardRequest::Run, true, {"--order", "chain"}},
        {{"x", "--help"}, StandardRequest::Help, false, {"x", "--help"}},
        {{"--version", "-h"}, StandardRequest::Help, false, {"--version", "-h"}},
        {{"-q", "--version"}, StandardRequest::Version, true, {"--version"}},
        // Spellings that are not the convention's stay the program's.
        {{"-help", "--q", "-qq", "-"}, StandardRequest::Run, false, {"-help", "--q", "-qq", "-"}},
    };
    // The arguments are printed with each failure, so a broken row can be told apart from the
    // others.
    for (const Case& c : cases) {
        const platform::StandardOptions options = platform::TakeStandardOptions(c.args);
        EXPECT_EQ(options.request, c.request) << testing::PrintToString(c.args);
        EXPECT_EQ(options.quiet, c.quiet) << testing::PrintToString(c.args);
        EXPECT_EQ(options.rest, c.rest) << testing::PrintToString(c.args);
    }
}

TEST(StandardOptions, MessagesAndOptionSpelling) {
    EXPECT_EQ(platform::UsageErrorText("tool", "unknown option -x"), "tool: unknown option -x\nTry 'tool --help'.\n");
    // Only the start of the version line is fixed, so the text after the prefix is not checked.
    EXPECT_EQ(platform::VersionLine("tool").rfind("tool (TALVEN) ", 0), 0u);
    EXPECT_TRUE(platform::LooksLikeOption("-x"));
    EXPECT_TRUE(platform::LooksLikeOption("--"));
    EXPECT_FALSE(platform::LooksLikeOption("-"));
    EXPECT_FALSE(platform::LooksLikeOption("aro001"));
}

// Reaching 0.5 draws every mark up to 50, and the later 0.1 adds nothing. The first finish draws
// the rest up to 100 and the ending. The second finish adds no second ending.
TEST(ProgressMeter, DotsAndTensForwardOnlyAndOneEnding) {
    std::ostringstream out;
    platform::ProgressMeter meter(out, true);
    meter.update(0.0);
    meter.update(0.26);
    meter.update(0.1);  // never backwards
    meter.update(0.5);
    meter.finish();
    meter.finish();
    EXPECT_EQ(out.str(), "0...10...20...30...40...50...60...70...80...90...100 - done.\n");
}

// After an interrupt, finish writes nothing more. The line ends right after the last mark drawn,
// without the ending text.
TEST(ProgressMeter, InterruptedLineIsEndedAndHiddenMeterWritesNothing) {
    std::ostringstream out;
    platform::ProgressMeter meter(out, true);
    meter.interrupt();  // nothing shown yet: nothing to end
    meter.update(0.12);
    meter.interrupt();
    meter.finish();
    EXPECT_EQ(out.str(), "0...10\n");

    std::ostringstream hidden_out;
    platform::ProgressMeter hidden(hidden_out, false);
    hidden.update(0.5);
    hidden.finish();
    EXPECT_EQ(hidden_out.str(), "");
    EXPECT_FALSE(hidden.shown());
}

}  // namespace
