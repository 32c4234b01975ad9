// The uninstaller's main window on the real platform: its controls, where they lie, what the
// program changes, and the user's actions as events. Needs a desktop (Wine: an X display).
#include "platform/win32/win32_window_view.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using platform::Bounds;
using platform::Place;
using platform::PlaceKind;
using platform::WindowEventKind;

// Text longer than 511 characters is cut off.
std::wstring text_of(HWND window) {
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

// EnumChildWindows visits all descendants, not just direct children, so controls on panels are
// found; the result is the first control whose text matches exactly, or null when none does.
HWND child_with_text(HWND parent, const std::wstring& text) {
    struct Search {
        std::wstring text;
        HWND found = nullptr;
    } search{text};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (text_of(child) != s->text) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// FindWindowExW with a parent searches only its direct children, so the list box must be a direct
// child of the main window even though it is placed on a panel.
HWND child_of_class(HWND parent, const wchar_t* window_class) {
    return FindWindowExW(parent, nullptr, window_class, nullptr);
}

// Where a child lies in its window's client area.
RECT client_position(HWND window, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // Treats the RECT as two POINTs and maps both corners from screen coordinates to the window's
    // client coordinates.
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

platform::WindowContent uninstaller_window() {
    platform::WindowContent content;
    content.title = "Talven window test";
    content.labels = {{"LabelSoftVer", "TALVEN Uninstall"}, {"LabelVerbage", "Close any TALVEN Applications."}};
    content.buttons = {{"ButtonOk", "Uninstall", "UNINSTALL", 'u', true, true},
                       {"ButtonExit", "E&xit Uninstall", "EXIT", 'x', false, true}};
    // Bounds are left, top, width, height; a place with a parent name is positioned inside that
    // panel, so offsets add up: the list lies at 100 + 8 by 50 + 128 in the client area.
    content.layout = {
        Place{"LabelSoftVer", "", Bounds{8, 8, 237, 29}, PlaceKind::Heading},
        Place{"PanelWelcome", "", Bounds{100, 50, 505, 337}, PlaceKind::Panel},
        Place{"PanelGreeting", "PanelWelcome", Bounds{64, 48, 385, 73}, PlaceKind::WhitePanel},
        Place{"LabelVerbage", "PanelGreeting", Bounds{16, 8, 353, 57}, PlaceKind::Note},
        Place{std::string(platform::kListBoxId), "PanelWelcome", Bounds{8, 128, 489, 153}, PlaceKind::List},
        Place{"ButtonOk", "PanelWelcome", Bounds{48, 296, 121, 33}, PlaceKind::Button},
        Place{"ButtonExit", "PanelWelcome", Bounds{336, 296, 129, 33}, PlaceKind::Button},
    };
    return content;
}

// Each test gets a fresh view from native_window_view, and the fixture finds its window by class
// and title after show.
class Win32WindowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view->show(uninstaller_window());
        window = FindWindowW(L"TalvenMainWindow", L"Talven window test");
        ASSERT_NE(window, nullptr) << "the window was not shown";
    }

    std::unique_ptr<platform::WindowView> view = platform::native_window_view();
    HWND window = nullptr;
};

TEST_F(Win32WindowViewTest, ShowsTheControlsWhereTheirPanelsPlaceThem) {
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(IsZoomed(window)) << "maximised";
    const HWND heading = child_with_text(window, L"TALVEN Uninstall");
    const HWND note = child_with_text(window, L"Close any TALVEN Applications.");
    const HWND ok = child_with_text(window, L"Uninstall");
    const HWND exit = child_with_text(window, L"E&xit Uninstall");
    const HWND list = child_of_class(window, L"ListBox");
    // All five controls must exist before their positions are compared.
    for (HWND control : {heading, note, ok, exit, list}) ASSERT_NE(control, nullptr);
    struct Case {
        HWND control;
        LONG left, top, width, height;
    };
    const Case cases[] = {
        {heading, 8, 8, 237, 29},
        {note, 100 + 64 + 16, 50 + 48 + 8, 353, 57},  // on the white panel on the welcome panel
        {list, 108, 178, 489, 153},
        {ok, 148, 346, 121, 33},
        {exit, 436, 346, 129, 33},
    };
    for (const auto& c : cases) {
        const RECT at = client_position(window, c.control);
        EXPECT_EQ(at.left, c.left) << text_of(c.control).size();
        EXPECT_EQ(at.top, c.top);
        EXPECT_EQ(at.right - at.left, c.width);
        EXPECT_EQ(at.bottom - at.top, c.height);
    }
    // The default button carries BS_DEFPUSHBUTTON in its style.
    EXPECT_NE(GetWindowLongW(ok, GWL_STYLE) & BS_DEFPUSHBUTTON, 0) << "Uninstall is the default button";
    const platform::ScreenSize screen = view->screen_size();
    EXPECT_EQ(screen.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GT(screen.height, 0);
}

TEST_F(Win32WindowViewTest, ShowsWhatTheProgramChanges) {
    view->list_line_added("UNINSTALLED: TALVEN Software");
    view->list_line_added("TALVEN Program Group Removed");
    const HWND list = child_of_class(window, L"ListBox");
    // Lines are appended in call order, so index 1 holds the second line.
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
    wchar_t line[128] = L"";
    SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(line, L"TALVEN Program Group Removed");

    view->label_changed("LabelVerbage", "Uninstall Complete!");
    EXPECT_NE(child_with_text(window, L"Uninstall Complete!"), nullptr);
    view->button_enabled("ButtonOk", false);
    EXPECT_FALSE(IsWindowEnabled(child_with_text(window, L"Uninstall")));
    // Unknown label and button ids are ignored without error.
    view->label_changed("NoSuchLabel", "ignored");
    view->button_enabled("NoSuchButton", false);
}

TEST_F(Win32WindowViewTest, ClicksAndTheCloseBoxBecomeEventsAndTheProgramWorksUnderTheWaitCursor) {
    const HWND ok = child_with_text(window, L"Uninstall");
    const HWND exit = child_with_text(window, L"E&xit Uninstall");
    PostMessageW(ok, BM_CLICK, 0, 0);
    platform::WindowEvent event = view->next_event();
    EXPECT_EQ(event.kind, WindowEventKind::Press);
    EXPECT_EQ(event.button_id, "ButtonOk");
    // Sends what Windows sends when the mouse moves over the client area, so the window sets its
    // cursor; after a Press has been handed out by next_event, that cursor is the wait cursor.
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT))) << "busy with the press";

    // A disabled button is pressed by nobody; the close box asks the program.
    view->button_enabled("ButtonOk", false);
    // The click on the disabled button yields no event, so the next event comes from Exit.
    PostMessageW(ok, BM_CLICK, 0, 0);
    PostMessageW(exit, BM_CLICK, 0, 0);
    event = view->next_event();
    EXPECT_EQ(event.button_id, "ButtonExit");
    PostMessageW(window, WM_CLOSE, 0, 0);
    event = view->next_event();
    EXPECT_EQ(event.kind, WindowEventKind::Close);
    EXPECT_TRUE(IsWindow(window)) << "closing is the program's decision";
    // After a Close event has been handed out, the cursor is no longer the wait cursor.
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));

    // Destroying the window ends the event stream with Terminate.
    DestroyWindow(window);
    EXPECT_EQ(view->next_event().kind, WindowEventKind::Terminate);
}

TEST_F(Win32WindowViewTest, EnterPressesTheDefaultButtonWhileItIsEnabled) {
    const HWND ok = child_with_text(window, L"Uninstall");
    SetFocus(child_with_text(window, L"E&xit Uninstall"));
    // Enter reaches the focused Exit button, yet the press goes to the default button, Uninstall.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
    platform::WindowEvent event = view->next_event();
    EXPECT_EQ(event.kind, WindowEventKind::Press);
    EXPECT_EQ(event.button_id, "ButtonOk");
    EXPECT_NE(ok, nullptr);
}

// With no layout the controls are stacked top to bottom, heading, note, list, and the buttons
// share one row, Uninstall left of Exit.
TEST(Win32WindowViewLayout, AWindowWithoutLayoutStacksItsControls) {
    auto view = platform::native_window_view();
    platform::WindowContent content = uninstaller_window();
    content.title = "Talven stacked window";
    content.layout.clear();
    view->show(content);
    const HWND window = FindWindowW(L"TalvenMainWindow", L"Talven stacked window");
    ASSERT_NE(window, nullptr);
    const RECT heading = client_position(window, child_with_text(window, L"TALVEN Uninstall"));
    const RECT note = client_position(window, child_with_text(window, L"Close any TALVEN Applications."));
    const RECT list = client_position(window, child_of_class(window, L"ListBox"));
    const RECT ok = client_position(window, child_with_text(window, L"Uninstall"));
    const RECT exit = client_position(window, child_with_text(window, L"E&xit Uninstall"));
    EXPECT_LT(heading.bottom, note.bottom);
    EXPECT_LE(note.bottom, list.top);
    EXPECT_LE(list.bottom, ok.top);
    EXPECT_EQ(ok.top, exit.top);
    EXPECT_LT(ok.right, exit.left);
}

}  // namespace
