/*
 * Shows the program's message boxes with MessageBoxW and keeps track of the window that owns them.
 * The text window's thread sets the owner. show_box sends a box to that thread when another thread
 * asks for one, and otherwise calls MessageBoxW directly. Win32Dialogs turns the portable button,
 * icon and default-button styles into box flags and the pressed button back into an Answer; in an
 * unattended run it answers without a box.
 */
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/message_box.h"
#include "platform/win32/box_owner.h"
#include "platform/win32/win32_text.h"

namespace platform {
namespace win32 {
namespace {
// It is atomic because the window's thread sets and clears it, while whichever thread shows a box
// reads it.
std::atomic<HWND> owner{nullptr};
}  // namespace

void set_box_owner(HWND window) { owner = window; }
HWND box_owner() { return owner; }

}  // namespace win32

namespace {

UINT button_flags(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok: return MB_OK;
        case Buttons::OkCancel: return MB_OKCANCEL;
        case Buttons::YesNo: return MB_YESNO;
        case Buttons::YesNoCancel: return MB_YESNOCANCEL;
    }
    return MB_OK;
}

UINT icon_flags(Icon icon) {
    switch (icon) {
        case Icon::Stop: return MB_ICONSTOP;
        case Icon::Question: return MB_ICONQUESTION;
        case Icon::Exclamation: return MB_ICONEXCLAMATION;
        case Icon::None: return 0;
    }
    return 0;
}

UINT default_button_flags(int default_button) {
    // Any other number, including 0 and 1, keeps the first button as the default.
    if (default_button == 2) return MB_DEFBUTTON2;
    if (default_button == 3) return MB_DEFBUTTON3;
    return MB_DEFBUTTON1;
}

// A box of the owner window, shown by the owner's own thread when that is another one.
int show_box(const std::wstring& text, const std::wstring& caption, UINT flags) {
    const HWND owner = win32::box_owner();
    if (owner && GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
        win32::BoxRequest request{text.c_str(), caption.c_str(), flags | MB_APPLMODAL | MB_SETFOREGROUND, 0};
        // SendMessageW waits until the owner's thread has shown and closed the box. A zero result
        // means the owner did not handle the request, and the box is then shown here.
        if (SendMessageW(owner, win32::kShowBoxMessage, 0, reinterpret_cast<LPARAM>(&request))) return request.pressed;
    }
    return MessageBoxW(owner, text.c_str(), caption.c_str(),
                       flags | MB_SETFOREGROUND | (owner ? MB_APPLMODAL : MB_TASKMODAL));
}

class Win32Dialogs final : public Dialogs {
public:
    Answer message_box(std::string_view text, std::string_view caption, const BoxStyle& style) override {
        if (win32::unattended()) return unattended_box(text, caption, style.buttons);
        const UINT flags =
            button_flags(style.buttons) | icon_flags(style.icon) | default_button_flags(style.default_button);
        switch (show_box(win32::wide(text), win32::wide(caption), flags)) {
            case IDOK: return Answer::Ok;
            case IDCANCEL: return Answer::Cancel;
            case IDYES: return Answer::Yes;
            case IDNO: return Answer::No;
            default: break;
        }
        // No box could be shown: answer as an unattended run does when its list is used up.
        AnswerQueue nothing_typed("");
        return unattended_answer(nothing_typed, style.buttons);
    }
};

}  // namespace

Dialogs& console_dialogs() {
    static Win32Dialogs dialogs;
    return dialogs;
}

}  // namespace platform
