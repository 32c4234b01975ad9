#include "talvun/uninstall_main.h"

#include <gtest/gtest.h>

#include <deque>

#include "talvun/component_table.h"
#include "talvun/platform_services.h"
#include "tests/support/recording_dialogs.h"

namespace {

using namespace talvun;

class FakeView final : public platform::WindowView {
public:
    platform::ScreenSize screen_size() const override { return screen; }
    void show(const platform::WindowContent& content) override { shown.push_back(content); }
    void list_line_added(std::string_view line) override { lines.emplace_back(line); }
    void label_changed(std::string_view, std::string_view caption) override { captions.emplace_back(caption); }
    void button_enabled(std::string_view, bool) override {}
    platform::WindowEvent next_event() override {
        if (events.empty()) return {platform::WindowEventKind::Terminate, {}};
        const platform::WindowEvent event = events.front();
        events.pop_front();
        return event;
    }

    platform::ScreenSize screen{1280, 1024};
    std::vector<platform::WindowContent> shown;
    std::vector<std::string> lines, captions;
    std::deque<platform::WindowEvent> events;
};

class FormTest : public ::testing::Test {
protected:
    FakeView view;
    test_support::RecordingDialogs dialogs;
    ScopedPlatform bound{PlatformServices{nullptr, nullptr, nullptr, &dialogs}};
};

TEST_F(FormTest, CreationFillsTheScreenCentresThePanelAndShowsTheControls) {
    TFormMain form(view);
    form.FormCreate();
    EXPECT_TRUE(form.Maximized);
    EXPECT_EQ(form.WindowBounds.Width, 1280);
    EXPECT_EQ(form.WindowBounds.Height, 1024);
    EXPECT_EQ(form.PanelWelcome.Bounds.Left, (1280 - 505) / 2);
    EXPECT_EQ(form.PanelWelcome.Bounds.Top, (1024 - 337) / 2);
    ASSERT_EQ(view.shown.size(), 1u);
    const platform::WindowContent& content = view.shown[0];
    EXPECT_EQ(content.title, "TALVEN Uninstall");
    ASSERT_EQ(content.labels.size(), 4u);
    EXPECT_EQ(content.labels[3].caption, kVerbageBeforeRun);
    ASSERT_EQ(content.buttons.size(), 2u);
    EXPECT_EQ(content.buttons[0].caption, "Uninstall");
    EXPECT_TRUE(content.buttons[0].is_default);
    EXPECT_EQ(platform::shown_caption(content.buttons[1].caption), "Exit Uninstall");
    EXPECT_EQ(content.buttons[1].key, 'x');
}

TEST_F(FormTest, ComponentTableRecognisesUpperCaseKeysOnly) {
    TFormMain form(view);
    form.FormCreate();
    EXPECT_EQ(ComponentTitle(0), "");
    EXPECT_EQ(ComponentTitle(1), "TALVEN Software");
    EXPECT_EQ(ComponentTitle(4), "Coastal Hydrographic Surveys Inventory");
    EXPECT_EQ(ComponentTitle(7), "WRLD2 Global Elevation Grids");
    EXPECT_EQ(ComponentTitle(8), "");
    EXPECT_EQ(PathComponentIndex("TRKVEN"), 3);
    EXPECT_EQ(PathComponentIndex("trkven"), 0);
    EXPECT_EQ(PathComponentIndex("GRDCEM"), 0);
    EXPECT_EQ(PathComponentIndex("GROUP"), 0);
    EXPECT_EQ(DatabaseComponentIndex("GRDILB"), 6);
    EXPECT_EQ(DatabaseComponentIndex("SOFTWARE"), 0);
}

TEST_F(FormTest, CloseBoxAsksAndEndOfInputDoesNot) {
    view.events = {{platform::WindowEventKind::Close, {}}, {platform::WindowEventKind::Close, {}}};
    dialogs.answers = {platform::Answer::No, platform::Answer::Yes};
    EXPECT_EQ(RunApplication(view), 0);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].caption, "Confirm");
    EXPECT_EQ(dialogs.boxes[0].text, kCloseQuestion);
    EXPECT_EQ(dialogs.boxes[0].icon, platform::Icon::Question);

    dialogs.boxes.clear();
    EXPECT_EQ(RunApplication(view), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(FormTest, ListBoxLinesReachTheViewAsTheRunAppendsThem) {
    TFormMain form(view);
    AppendMessage("first");
    AppendMessage("second");
    EXPECT_EQ(form.ListBoxMess.Items(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(view.lines, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
