// The text window on the real platform: a window with the caption and a Help menu, served by a
// thread of its own, that takes a typed line and shows the run's boxes. Needs a desktop (Wine: an
// X display).
#include <gtest/gtest.h>

#include <windows.h>

#include <future>

#include "platform/message_box.h"
#include "platform/text_window.h"

namespace {

HWND text_window_named(const wchar_t* caption) { return FindWindowW(L"TalvenTextWindow", caption); }

void type(HWND window, const std::wstring& keys) {
    for (wchar_t key : keys) PostMessageW(window, WM_CHAR, key, 0);
}

TEST(Win32TextWindow, ShowsTheCaptionAndHelpMenuAndReadsATypedLine) {
    _putenv("TALVEN_ANSWERS=");  // removes it: the window is shown
    platform::TextWindow& window = platform::console_window();
    window.set_about_text("TALVEN Aeromagnetics SEARCH Program Ver 4.1");
    window.open("TALVEN AEROMAGNETICS SEARCH");
    const HWND shown = text_window_named(L"TALVEN AEROMAGNETICS SEARCH");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(IsWindowVisible(shown));
    const HMENU menu = GetMenu(shown);
    ASSERT_NE(menu, nullptr);
    wchar_t item[32] = L"";
    GetMenuStringW(menu, 0, item, 32, MF_BYPOSITION);
    EXPECT_STREQ(item, L"&Help");
    GetMenuStringW(GetSubMenu(menu, 0), 0, item, 32, MF_BYPOSITION);
    EXPECT_STREQ(item, L"&About...");

    window.write_line(" DataBase=aro001");
    window.write(" Enter VOLDIR or VOL to Search for (e.g. 0101 or 03) =>");
    // Typed while the run waits: a mistake mended with Backspace, then Enter.
    auto line = std::async(std::launch::async, [&window] { return window.read_line(); });
    Sleep(500);
    type(shown, L"0x\b3\r");
    ASSERT_EQ(line.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(line.get(), "03");
    // Keys typed while nothing is read are not kept for a later line.
    type(shown, L"99");
    Sleep(500);
    auto next = std::async(std::launch::async, [&window] { return window.read_line(); });
    Sleep(500);
    type(shown, L"1\r");
    ASSERT_EQ(next.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(next.get(), "1");
}


// The run's boxes belong to the text window: its own thread shows them, in front of it, with the
// style's buttons and default button, while the run waits for the answer.
TEST(Win32TextWindow, TheRunsBoxesAreShownByTheWindowsThread) {
    _putenv("TALVEN_ANSWERS=");
    platform::TextWindow& window = platform::console_window();
    window.open("TALVEN AEROMAGNETICS SEARCH");
    const HWND shown = text_window_named(L"TALVEN AEROMAGNETICS SEARCH");
    ASSERT_NE(shown, nullptr);
    struct Case {
        platform::BoxStyle style;
        int default_id;
        int pressed_id;
        platform::Answer answer;
    };
    const Case cases[] = {
        {{platform::Buttons::YesNo, platform::Icon::None, 1}, IDYES, IDYES, platform::Answer::Yes},
        {{platform::Buttons::YesNoCancel, platform::Icon::Stop, 2}, IDNO, IDCANCEL, platform::Answer::Cancel},
        {{platform::Buttons::OkCancel, platform::Icon::Question, 1}, IDOK, IDOK, platform::Answer::Ok},
    };
    for (const auto& c : cases) {
        auto answer = std::async(std::launch::async, [&c] {
            return platform::console_dialogs().message_box("Search for VOLDIR?", "Window test box", c.style);
        });
        HWND box = nullptr;
        for (int i = 0; i < 100 && !box; ++i, Sleep(100)) box = FindWindowW(L"#32770", L"Window test box");
        ASSERT_NE(box, nullptr) << "no box";
        EXPECT_EQ(GetWindowThreadProcessId(box, nullptr), GetWindowThreadProcessId(shown, nullptr));
        EXPECT_EQ(GetWindow(box, GW_OWNER), shown);
        EXPECT_EQ(GetWindowLongW(GetDlgItem(box, c.default_id), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        PostMessageW(box, WM_COMMAND, c.pressed_id, 0);
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(answer.get(), c.answer);
    }
}

}  // namespace
