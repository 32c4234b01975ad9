/*
 * Drives the uninstaller's main form on an emulated machine, using a FakeView that records what
 * the form sends to the window and feeds it scripted events. Each test builds TFormMain on the
 * fixture's context and view, calls FormCreate and then a handler, and checks several things: what
 * the view received, the boxes the recording dialogs saw, and the registry keys left on the
 * machine. RunApplication is tested through the whole event loop instead, and that loop ends once
 * FakeView's queue of events is empty. Tests that need files on the machine write them first and
 * then reopen it.
 */
#include "talvun/uninstall_main.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "tests/talvun/support/machine_context.h"

namespace {

using namespace talvun;

// Stands in for the native window. Each callback appends to a public member for the test to
// inspect, except buttons, which keeps only the latest enabled state per id.
class FakeView final : public platform::WindowView {
public:
    platform::ScreenSize screen_size() const override { return screen; }
    void show(const platform::WindowContent& content) override { shown.push_back(content); }
    void list_line_added(std::string_view line) override { lines.emplace_back(line); }
    void label_changed(std::string_view, std::string_view caption) override { captions.emplace_back(caption); }
    void button_enabled(std::string_view id, bool enabled) override { buttons[std::string(id)] = enabled; }
    // Hands out the queued events in order and answers Terminate once the queue is empty, so a
    // loop driven by it ends instead of waiting for input that never comes.
    platform::WindowEvent next_event() override {
        if (events.empty()) return {platform::WindowEventKind::Terminate, {}};
        const platform::WindowEvent event = events.front();
        events.pop_front();
        return event;
    }

    // The 1280 by 1024 screen that the creation tests expect the maximized window to fill and the
    // welcome panel to be centred on.
    platform::ScreenSize screen{1280, 1024};
    std::vector<platform::WindowContent> shown;
    std::vector<std::string> lines, captions;
    std::map<std::string, bool> buttons;
    std::deque<platform::WindowEvent> events;
};

// SetUp opens the machine on an empty temporary folder. A test that writes files calls
// machine.Open again, which replaces both the machine and the context, so any context or form must
// be made after that call.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override { machine.Open(); }
    UninstallContext& context() { return machine.context(); }

    FakeView view;
    test_support::MachineContext machine;
    // Binding this reference is valid because machine is declared, and so constructed, before it.
    test_support::RecordingDialogs& dialogs = machine.dialogs;
};

// The panel's corner is the screen size minus its 505 by 337 size, halved by integer division:
// (1280 - 505) / 2 = 387 and (1024 - 337) / 2 = 343.
TEST_F(FormTest, CreationFillsTheScreenCentresThePanelAndShowsTheControls) {
    TFormMain form(context(), view);
    form.FormCreate();
    EXPECT_TRUE(form.maximized);
    EXPECT_EQ(form.window_bounds.width, 1280);
    EXPECT_EQ(form.window_bounds.height, 1024);
    EXPECT_EQ(form.PanelWelcome.bounds.left, (1280 - 505) / 2);
    EXPECT_EQ(form.PanelWelcome.bounds.top, (1024 - 337) / 2);
    ASSERT_EQ(view.shown.size(), 1u);
    const platform::WindowContent& content = view.shown[0];
    EXPECT_EQ(content.title, "TALVEN Uninstall");
    ASSERT_EQ(content.labels.size(), 4u);
    EXPECT_EQ(content.labels[3].caption, kVerbageBeforeRun);
    ASSERT_EQ(content.buttons.size(), 2u);
    EXPECT_EQ(content.buttons[0].caption, "Uninstall");
    EXPECT_TRUE(content.buttons[0].is_default);
    // The raw caption is passed through shown_caption before it is compared, and the button's key
    // is checked on its own.
    EXPECT_EQ(platform::shown_caption(content.buttons[1].caption), "Exit Uninstall");
    EXPECT_EQ(content.buttons[1].key, 'x');
}

// A native window places each control by its layout: relative to the panel that holds it, the
// welcome panel centred on the screen, each panel placed before what it holds.
TEST_F(FormTest, LayoutPlacesEveryControlOnItsPanel) {
    TFormMain form(context(), view);
    form.FormCreate();
    const std::vector<platform::Place>& layout = view.shown.at(0).layout;
    struct Expected {
        std::string id, parent;
        int left, top, width, height;
        platform::PlaceKind kind;
    };
    // Listed in the order the view receives them, each panel before the controls it holds. The two
    // headings and the welcome panel have an empty parent, so they are placed on the window
    // itself.
    const Expected expected[] = {
        {"PanelWelcome", "", (1280 - 505) / 2, (1024 - 337) / 2, 505, 337, platform::PlaceKind::Panel},
        {"PanelGreeting", "PanelWelcome", 64, 48, 385, 73, platform::PlaceKind::WhitePanel},
        {"LabelSoftVer", "", 8, 8, 237, 29, platform::PlaceKind::Heading},
        {"LabelKELD", "", 8, 40, 449, 29, platform::PlaceKind::Heading},
        {"LabelWelcome", "PanelWelcome", 48, 16, 253, 16, platform::PlaceKind::Title},
        {"LabelVerbage", "PanelGreeting", 16, 8, 353, 57, platform::PlaceKind::Note},
        {std::string(platform::kListBoxId), "PanelWelcome", 8, 128, 489, 153, platform::PlaceKind::List},
        {"ButtonOk", "PanelWelcome", 48, 296, 121, 33, platform::PlaceKind::Button},
        {"ButtonExit", "PanelWelcome", 336, 296, 129, 33, platform::PlaceKind::Button},
    };
    // Asserting the size first lets the loop below index both arrays at the same position.
    ASSERT_EQ(layout.size(), std::size(expected));
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const platform::Place& place = layout[i];
        const Expected& e = expected[i];
        // Streaming the index or id names the failing entry in the test output.
        EXPECT_EQ(place.id, e.id) << i;
        EXPECT_EQ(place.parent, e.parent) << e.id;
        EXPECT_EQ(place.bounds.left, e.left) << e.id;
        EXPECT_EQ(place.bounds.top, e.top) << e.id;
        EXPECT_EQ(place.bounds.width, e.width) << e.id;
        EXPECT_EQ(place.bounds.height, e.height) << e.id;
        EXPECT_EQ(place.kind, e.kind) << e.id;
    }
    // Every label and button of the content has its place.
    for (const auto& label : view.shown[0].labels)
        EXPECT_TRUE(std::any_of(layout.begin(), layout.end(), [&](const auto& p) { return p.id == label.id; }))
            << label.id;
    for (const auto& button : view.shown[0].buttons)
        EXPECT_TRUE(std::any_of(layout.begin(), layout.end(), [&](const auto& p) { return p.id == button.id; }))
            << button.id;
}

// The first Close is answered No, so the form stays open and the loop reads the second Close,
// which is answered Yes. Two boxes are therefore expected, and the run returns 0.
TEST_F(FormTest, CloseBoxAsksAndEndOfInputDoesNot) {
    view.events = {{platform::WindowEventKind::Close, {}}, {platform::WindowEventKind::Close, {}}};
    dialogs.answers = {platform::Answer::No, platform::Answer::Yes};
    EXPECT_EQ(RunApplication(context(), view), 0);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].caption, "Confirm");
    EXPECT_EQ(dialogs.boxes[0].text, kCloseQuestion);
    EXPECT_EQ(dialogs.boxes[0].icon, platform::Icon::Question);

    // The queue is empty by now, so the second run meets Terminate at once and must end without
    // asking.
    dialogs.boxes.clear();
    EXPECT_EQ(RunApplication(context(), view), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Each add keeps the line in the list box and also forwards it to the view, in the order added.
TEST_F(FormTest, ListBoxLinesReachTheViewAsTheyAreAdded) {
    TFormMain form(context(), view);
    form.ListBoxMess.add("first");
    form.ListBoxMess.add("second");
    EXPECT_EQ(form.ListBoxMess.items(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(view.lines, (std::vector<std::string>{"first", "second"}));
}

// The uninstall key path that the tests create under both the current-user and the local-machine
// root.
const char* const kEntry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN";
// A .reg file in the version 5.00 text form that creates kEntry under both roots, for the emulated
// machine to load from its folder.
const std::string kEntries = std::string("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\") + kEntry +
                             "]\n\n[HKEY_LOCAL_MACHINE\\" + kEntry + "]\n";

// Without the initialization file, the current-user entry is still removed, and the run ends in a
// single Error box whose three lines are joined by CRLF. The local-machine entry stays, nothing
// reaches the list box, Uninstall stays enabled and UninstallDone stays false.
TEST_F(FormTest, RunWithoutSettingsFileFailsInSettingsAndDeletesOnlyTheUsersEntry) {
    machine.folder.write("registry.reg", kEntries);
    // Reopened so the machine holds the file just written; the form is built on the new context.
    machine.Open();
    TFormMain form(context(), view);
    form.FormCreate();
    form.ButtonOkClick();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].caption, "Error");
    EXPECT_EQ(dialogs.boxes[0].text, "Settings\r\nCannot Open TALVEN Initialization File\r\nTALVEN Not Currently Installed");
    EXPECT_FALSE(machine.machine().registry().key_exists(platform::RegistryRoot::CurrentUser, kEntry));
    EXPECT_TRUE(machine.machine().registry().key_exists(platform::RegistryRoot::LocalMachine, kEntry));
    EXPECT_TRUE(view.lines.empty());
    EXPECT_TRUE(form.ButtonOk.enabled);
    EXPECT_FALSE(context().run.UninstallDone);
}

// With talven_.ini under C/WINDOWS, the run removes only the local-machine entry and keeps the
// user's. It reports each step as a list line and shows no box.
TEST_F(FormTest, CompletedRunDeletesTheEntryOfTheInstallationRootAndDisablesUninstall) {
    machine.folder.write("registry.reg", kEntries);
    machine.folder.write("C/WINDOWS/talven_.ini", "[General]\nVERSION=4.1\n[Database]\nGRDCEM=Grids\n");
    machine.Open();
    TFormMain form(context(), view);
    form.FormCreate();
    form.ButtonOkClick();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(machine.machine().registry().key_exists(platform::RegistryRoot::CurrentUser, kEntry));
    EXPECT_FALSE(machine.machine().registry().key_exists(platform::RegistryRoot::LocalMachine, kEntry));
    EXPECT_EQ(view.lines, (std::vector<std::string>{"UNINSTALLED: US Coastal Elevation Model Grids",
                                                    "Unable to remove TALVEN Program Group",
                                                    "TALVEN Software Folder Not Removed (non-empty)",
                                                    "TALVEN Initialization File Removed"}));
    // Only one label caption changes, and only ButtonOk's state is reported, switched off so a
    // finished uninstall cannot be started again.
    EXPECT_EQ(view.captions, std::vector<std::string>{std::string(kVerbageComplete)});
    EXPECT_EQ(view.buttons, (std::map<std::string, bool>{{"ButtonOk", false}}));
    EXPECT_TRUE(context().run.UninstallDone);
    // After a completed run the form may close without any confirmation box.
    EXPECT_TRUE(form.FormCloseQuery());
    EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace
