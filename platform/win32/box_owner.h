#pragma once
// The window that owns the message boxes of this process once it is shown (the text window or
// the main window), so that a box stays in front of it and keeps it from taking input.
#include <windows.h>

namespace platform::win32 {

void set_box_owner(HWND window);
HWND box_owner();

}  // namespace platform::win32
