#include "talvun/dialogs.h"

#include <gtest/gtest.h>

#include "tests/support/recording_dialogs.h"

namespace {

using namespace talvun;

TEST(Dialogs, EachKindHasItsTitleIconAndButtons) {
    test_support::RecordingDialogs dialogs;
    // Answers are taken in order by the boxes that ask: the error and plain boxes take none, so
    // the confirmation gets Yes and the warning gets No.
    dialogs.answers = {platform::Answer::Yes, platform::Answer::No};
    ShowErrorDialog(dialogs, "e");
    ShowPlainMessage(dialogs, "p");
    EXPECT_TRUE(AskConfirmation(dialogs, "c"));
    EXPECT_FALSE(AskWarning(dialogs, "w"));
    struct Box { const char* caption; platform::Buttons buttons; platform::Icon icon; };
    const Box expected[] = {
        {"Error", platform::Buttons::Ok, platform::Icon::Stop},
        {"TALVEN Uninstall", platform::Buttons::Ok, platform::Icon::None},
        {"Confirm", platform::Buttons::YesNo, platform::Icon::Question},
        {"Warning", platform::Buttons::YesNo, platform::Icon::Exclamation},
    };
    ASSERT_EQ(dialogs.boxes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dialogs.boxes[i].caption, expected[i].caption) << i;
        EXPECT_EQ(dialogs.boxes[i].buttons, expected[i].buttons) << i;
        EXPECT_EQ(dialogs.boxes[i].icon, expected[i].icon) << i;
    }
}

TEST(Dialogs, RegistryAlertsAreShownInOrderAndTheResultPassesThrough) {
    test_support::RecordingDialogs dialogs;
    // A plain alert is shown with the program's own caption, and an error alert under "Error".
    RegistryResult<int> result{7, {{RegistryAlert::Box::Plain, "first"}, {RegistryAlert::Box::Error, "second"}}};
    EXPECT_EQ(Shown(dialogs, result), 7);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].caption + ": " + dialogs.boxes[0].text, "TALVEN Uninstall: first");
    EXPECT_EQ(dialogs.boxes[1].caption + ": " + dialogs.boxes[1].text, "Error: second");
}

}  // namespace
