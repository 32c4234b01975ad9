// The text window on the real platform: a window with the caption and a Help menu, served by a
// thread of its own, that takes a typed line. Needs a desktop (Wine: an X display).
#include <gtest/gtest.h>

#include <windows.h>

#include <future>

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

}  // namespace
