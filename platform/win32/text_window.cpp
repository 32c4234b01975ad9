// The text window of a Windows program: a scrolling window of white text on blue with the
// program's caption and a Help menu holding the About box. The window is served by a thread of
// its own, so it repaints, scrolls and shows its About box while the program's run goes on; the
// run hands it lines and waits for it only to read a typed line and to have it show a message
// box (the window's thread shows the boxes it owns, and the run waits for the answer).
#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/stream_text_window.h"
#include "platform/text_window.h"
#include "platform/win32/box_owner.h"
#include "platform/win32/win32_text.h"

namespace platform {
namespace {

// The run thread posts these through notify and the window thread handles them in handle_message,
// so the run never waits for painting.
constexpr UINT kLinesChanged = WM_APP + 1;  // scroll to the end and repaint
constexpr UINT kTakeFocus = WM_APP + 2;     // come to the front for typing
constexpr UINT kProgramEnds = WM_APP + 3;   // close without asking
constexpr UINT_PTR kAboutCommand = 1;
// Colours 1 and 15 of the standard 16-colour palette.
constexpr COLORREF kBlue = RGB(0, 0, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// kColumns and kRows set the first client area, counted in characters of the measured font; the
// user may resize the window later.
constexpr int kColumns = 82;
constexpr int kRows = 30;
// Pixels of blue left around the text on every side.
constexpr int kMargin = 4;
constexpr int kWheelLines = 3;
// Closing the window during the run ends the program; it leaves no finish file behind.
constexpr UINT kClosedByUser = 1;
constexpr wchar_t kClassName[] = L"TalvenTextWindow";

// Two threads share this object: the run thread calls the public methods, and the window thread
// runs serve and the window procedure. Data both threads touch is guarded by mutex_. changed_
// wakes the run thread when the window starts, when a typed line is entered and when the window
// goes away.
class Win32TextWindow final : public TextWindow {
public:
    // Posting kProgramEnds makes the window thread destroy the window, and its WM_DESTROY ends the
    // message loop so join returns. If the window was never created, serve has already returned.
    ~Win32TextWindow() override {
        if (!thread_.joinable()) return;
        if (HWND window = handle()) PostMessageW(window, kProgramEnds, 0, 0);
        thread_.join();
    }

    void open(std::string_view caption) override {
        if (thread_.joinable()) return;
        caption_ = win32::wide(caption);
        thread_ = std::thread([this] { serve(); });
        std::unique_lock lock(mutex_);
        // Waits until serve has stored the window handle, so writes made right after open already
        // reach the window. If creation failed, window_ stays null and later notifications are
        // dropped.
        changed_.wait(lock, [this] { return started_; });
    }

    void set_about_text(std::string_view text) override {
        std::lock_guard lock(mutex_);
        about_ = win32::wide(text);
    }

    void write_line(std::string_view line) override {
        {
            std::lock_guard lock(mutex_);
            // lines_ always holds at least one element, so back() is the line being written; a
            // line ends by starting a new empty one.
            lines_.back() += win32::wide(line);
            lines_.emplace_back();
        }
        notify(kLinesChanged);
    }

    void write(std::string_view text) override {
        {
            std::lock_guard lock(mutex_);
            lines_.back() += win32::wide(text);
        }
        notify(kLinesChanged);
    }

    // The typed line stays in the window after what was written before it, as on a console.
    std::string read_line() override {
        {
            std::lock_guard lock(mutex_);
            reading_ = true;
            entered_ = false;
            typed_.clear();
        }
        notify(kTakeFocus);
        notify(kLinesChanged);
        std::wstring typed;
        {
            std::unique_lock lock(mutex_);
            // This also wakes when the window is destroyed, and then returns whatever had been
            // typed, possibly nothing.
            changed_.wait(lock, [this] { return entered_ || window_ == nullptr; });
            typed = typed_;
            reading_ = false;
            // The typed text joins the prompt's line and ends it, so the window shows it as a
            // console echoes a typed line.
            lines_.back() += typed;
            lines_.emplace_back();
        }
        notify(kLinesChanged);
        return win32::narrow(typed);
    }

private:
    // The window thread clears window_ on WM_DESTROY, so it is read under the lock.
    HWND handle() {
        std::lock_guard lock(mutex_);
        return window_;
    }

    void notify(UINT message) {
        // PostMessageW does not wait for the window thread; when there is no window, the
        // notification is dropped.
        if (HWND window = handle()) PostMessageW(window, message, 0, 0);
    }

    // The window's thread: creates the window, then serves it until the program ends.
    void serve() {
        const HWND window = create_window();
        {
            std::lock_guard lock(mutex_);
            window_ = window;
            started_ = true;
        }
        changed_.notify_all();
        if (!window) return;
        // From here on, message boxes asked for by other threads are sent to this thread to be
        // shown.
        win32::set_box_owner(window);
        MSG message;
        // GetMessageW returns 0 on the WM_QUIT that WM_DESTROY posts and -1 on an error; either
        // one ends the loop and the thread.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    HWND create_window() {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        // The procedure is static; it finds this object through the pointer passed as creation
        // data to CreateWindowExW.
        window_class.lpfnWndProc = &Win32TextWindow::procedure;
        window_class.hInstance = instance;
        window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
        window_class.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
        window_class.hbrBackground = CreateSolidBrush(kBlue);
        window_class.lpszClassName = kClassName;
        RegisterClassExW(&window_class);

        font_ = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
        measure_font();

        const HMENU help = CreatePopupMenu();
        AppendMenuW(help, MF_STRING, kAboutCommand, L"&About...");
        const HMENU menu = CreateMenu();
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");

        constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_VSCROLL;
        // The client area holds the character grid plus margins; with an 8 by 16 font that is 664
        // by 488 pixels.
        RECT frame{0, 0, kColumns * char_width_ + 2 * kMargin, kRows * line_height_ + 2 * kMargin};
        // AdjustWindowRectEx adds the caption, the borders and the menu (TRUE) but not the scroll
        // bar, so the scroll bar's width is added next.
        AdjustWindowRectEx(&frame, style, TRUE, 0);
        frame.right += GetSystemMetrics(SM_CXVSCROLL);
        const HWND window = CreateWindowExW(0, kClassName, caption_.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                            frame.right - frame.left, frame.bottom - frame.top, nullptr, menu,
                                            instance, this);
        if (!window) return nullptr;
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        SetForegroundWindow(window);
        SetFocus(window);
        return window;
    }

    void measure_font() {
        const HDC screen = GetDC(nullptr);
        const HGDIOBJ previous = SelectObject(screen, font_);
        TEXTMETRICW metrics{};
        GetTextMetricsW(screen, &metrics);
        SelectObject(screen, previous);
        ReleaseDC(nullptr, screen);
        char_width_ = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 8;
        // Falls back to 8 by 16 pixels when the metrics come back zero, so later divisions by
        // line_height_ never divide by zero.
        line_height_ = metrics.tmHeight > 0 ? metrics.tmHeight : 16;
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_NCCREATE) {
            const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
            // Storing the object pointer at WM_NCCREATE lets every later message reach
            // handle_message. Messages that arrive before it find no pointer and get default
            // handling.
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        }
        auto* self = reinterpret_cast<Win32TextWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!self) return DefWindowProcW(window, message, wparam, lparam);
        return self->handle_message(window, message, wparam, lparam);
    }

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        switch (message) {
            case WM_PAINT: paint(window); return 0;
            case WM_SIZE:
            // A resize keeps the end of the text in view, as new output does.
            case kLinesChanged: follow_end(window); return 0;
            case kTakeFocus:
                SetForegroundWindow(window);
                SetFocus(window);
                return 0;
            case WM_VSCROLL: scroll(window, LOWORD(wparam)); return 0;
            case WM_MOUSEWHEEL:
                // One notch up (delta 120) moves the top back three lines; a delta below 120 gives
                // zero after the integer division.
                scroll_to(window, top_line_ - GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA * kWheelLines);
                return 0;
            case WM_CHAR: type(window, static_cast<wchar_t>(wparam)); return 0;
            case WM_COMMAND:
                if (LOWORD(wparam) == kAboutCommand) show_about(window);
                return 0;
            case WM_CLOSE: ExitProcess(kClosedByUser);
            case win32::kShowBoxMessage: {
                auto* request = reinterpret_cast<win32::BoxRequest*>(lparam);
                // This runs on the window thread for a box that another thread asked for. The
                // sender reads pressed once SendMessageW returns, and TRUE tells it the box was
                // shown.
                request->pressed = MessageBoxW(window, request->text, request->caption, request->flags);
                return TRUE;
            }
            case kProgramEnds: DestroyWindow(window); return 0;
            // Clears the box owner and window_, and wakes a waiting read_line, before the loop is
            // told to quit.
            case WM_DESTROY:
                win32::set_box_owner(nullptr);
                {
                    std::lock_guard lock(mutex_);
                    window_ = nullptr;
                }
                changed_.notify_all();
                PostQuitMessage(0);
                return 0;
            default: return DefWindowProcW(window, message, wparam, lparam);
        }
    }

    int visible_rows(HWND window) const {
        RECT client;
        GetClientRect(window, &client);
        const int rows = (client.bottom - client.top - 2 * kMargin) / line_height_;
        // There is at least one row even when the window is too small for a line, so paging always
        // moves. A 488-pixel client with 16-pixel lines gives (488 - 8) / 16 = 30 rows.
        return rows > 1 ? rows : 1;
    }

    int line_count() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(lines_.size());
    }

    // New output shows the end of the text, as a console does.
    void follow_end(HWND window) {
        // With fewer lines than rows this is negative; scroll_to clamps it to 0.
        const int last_top = line_count() - visible_rows(window);
        scroll_to(window, last_top);
    }

    void scroll(HWND window, WORD request) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(window, SB_VERT, &info);
        const int page = visible_rows(window);
        switch (request) {
            case SB_LINEUP: scroll_to(window, top_line_ - 1); break;
            case SB_LINEDOWN: scroll_to(window, top_line_ + 1); break;
            case SB_PAGEUP: scroll_to(window, top_line_ - page); break;
            case SB_PAGEDOWN: scroll_to(window, top_line_ + page); break;
            case SB_THUMBTRACK:
            // nTrackPos comes from GetScrollInfo and carries the full 32-bit position, which the
            // 16-bit HIWORD of wparam could not hold.
            case SB_THUMBPOSITION: scroll_to(window, info.nTrackPos); break;
            case SB_TOP: scroll_to(window, 0); break;
            case SB_BOTTOM: follow_end(window); break;
            default: break;
        }
    }

    void scroll_to(HWND window, int top) {
        const int count = line_count();
        const int page = visible_rows(window);
        // Keeps top between 0 and count - page: with 50 lines and 30 rows, the top ranges from 0
        // to 20.
        top_line_ = std::max(0, std::min(top, count - page));
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = count - 1;
        info.nPage = static_cast<UINT>(page);
        info.nPos = top_line_;
        SetScrollInfo(window, SB_VERT, &info, TRUE);
        // Erasing with the class's blue brush clears the text left from the previous position
        // before paint draws.
        InvalidateRect(window, nullptr, TRUE);
    }

    void paint(HWND window) {
        PAINTSTRUCT paint;
        const HDC context = BeginPaint(window, &paint);
        const HGDIOBJ previous = SelectObject(context, font_);
        SetBkColor(context, kBlue);
        SetTextColor(context, kWhite);
        const int rows = visible_rows(window);
        {
            // The lock is held while drawing, so lines_ and typed_ cannot change under the loop;
            // writers wait for at most one repaint.
            std::lock_guard lock(mutex_);
            const int count = static_cast<int>(lines_.size());
            for (int row = 0; row < rows && top_line_ + row < count; ++row) {
                std::wstring text = lines_[top_line_ + row];
                // While a line is being read, its typed part and a '_' cursor are drawn after the
                // prompt on the last line.
                if (top_line_ + row == count - 1 && reading_) text += typed_ + L"_";
                TextOutW(context, kMargin, kMargin + row * line_height_, text.c_str(), static_cast<int>(text.size()));
            }
        }
        SelectObject(context, previous);
        EndPaint(window, &paint);
    }

    void type(HWND window, wchar_t key) {
        {
            std::lock_guard lock(mutex_);
            // Keys are ignored outside read_line, and after Enter until the next read starts.
            if (!reading_ || entered_) return;
            if (key == L'\r') {
                entered_ = true;
            } else if (key == L'\b') {
                if (!typed_.empty()) typed_.pop_back();
            } else if (key >= L' ') {
                typed_.push_back(key);
            }
        }
        // Wakes read_line, whose wait checks entered_, and then repaints with the end of the text
        // in view.
        changed_.notify_all();
        follow_end(window);
    }

    void show_about(HWND window) {
        // The text is copied out under the lock so the mutex is not held during the modal box,
        // which would otherwise block the run's writes until the box closed.
        std::wstring about;
        {
            std::lock_guard lock(mutex_);
            about = about_;
        }
        MessageBoxW(window, about.c_str(), (L"About " + caption_).c_str(), MB_OK | MB_ICONINFORMATION);
    }

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_:
    HWND window_ = nullptr;
    bool started_ = false;
    std::vector<std::wstring> lines_{std::wstring()};  // the last one is the line being written
    std::wstring about_;
    bool reading_ = false;
    bool entered_ = false;
    std::wstring typed_;
    // The window thread's own:
    std::wstring caption_;
    HFONT font_ = nullptr;
    int char_width_ = 8;
    int line_height_ = 16;
    int top_line_ = 0;
};

}  // namespace

std::string window_help() {
    return "The window text goes to magscan's window, white on blue, and message boxes are the\n"
           "system's. With TALVEN_ANSWERS set nothing is shown: the window text goes to standard\n"
           "output and each box to standard error as \"[caption] message\", with CR LF line ends.\n"
           "A search key beginning with DEBUG adds debug lines to the window.\n"
           "\n"
           "Environment:\n"
           "  TALVEN_ANSWERS   answers to message boxes that offer a choice: YES, NO, OK, CANCEL,\n"
           "                   separated by commas\n"
           "  TALVEN_RUN_DATE  the date of the run as YYYYMMDD (default today)\n"
           "  TALVEN_THREADS   the threads that match surveys (default the number of cores)\n"
           "  TALVEN_MAP       1: read a walk in file order through a memory map\n"
           "The settings file talven_.ini is read from the Windows folder.\n";
}

TextWindow& console_window() {
    if (win32::unattended()) {
        // An unattended run writes to the standard streams instead of a window. Standard output is
        // put in binary mode once, before the single StreamTextWindow is built.
        static StreamTextWindow stream = [] {
            win32::use_binary_standard_output();
            return StreamTextWindow(false);
        }();
        return stream;
    }
    static Win32TextWindow window;
    return window;
}

}  // namespace platform
