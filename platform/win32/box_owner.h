#pragma once
// The window that owns the message boxes of this process once it is shown (the text window or
// the main window), so that a box stays in front of it and keeps it from taking input.
#include <windows.h>

namespace platform::win32 {

void set_box_owner(HWND window);
HWND box_owner();

// A box the owner's thread is asked to show, when the owner is served by a thread of its own:
// there the box is an ordinary box of the window, and the asking thread waits for its answer.
struct BoxRequest {
    const wchar_t* text;
    const wchar_t* caption;
    UINT flags;
    int pressed = 0;
};
// Sent to the owner with a BoxRequest* as LPARAM; the owner answers TRUE when it showed the box.
inline constexpr UINT kShowBoxMessage = WM_APP + 10;

}  // namespace platform::win32
