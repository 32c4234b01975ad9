// The main window of a one-window program on Windows: a navy window, maximised, with the labels,
// panels, list box and buttons the program describes, laid out as its content's layout says.
// It runs on the program's own thread: next_event() serves the window until the user acts, and
// while the program works on that action the window shows the wait cursor.
#include <windows.h>

#include <deque>
#include <map>
#include <optional>

#include "platform/stream_window_view.h"
#include "platform/win32/box_owner.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window_view.h"

namespace platform {
namespace {

constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr wchar_t kClassName[] = L"TalvenMainWindow";
constexpr int kListControlId = 10;
// Button i gets control id 100 + i. WM_COMMAND and DM_GETDEFID map between the two, and labels (id
// 0) and the list (10) stay below this range, so their notifications press nothing.
constexpr int kFirstButtonControlId = 100;
constexpr int kListItemHeight = 16;
constexpr int kPanelBorder = 2;

// The layout of a window whose content brings none: labels one below the other, the list box,
// then the buttons side by side.
std::vector<Place> stacked_layout(const WindowContent& content) {
    constexpr int kMargin = 16, kWidth = 640, kLabelHeight = 24, kListHeight = 200, kButtonWidth = 140,
                  kButtonHeight = 32;
    // Two labels and three buttons give labels at tops 16 and 44, the list from 72 to 272, and
    // buttons at top 288 with lefts 16, 172 and 328.
    std::vector<Place> layout;
    int top = kMargin;
    for (const auto& label : content.labels) {
        layout.push_back(Place{label.id, "", Bounds{kMargin, top, kWidth, kLabelHeight}, PlaceKind::Title});
        top += kLabelHeight + 4;
    }
    // The list box gets a place even when it will hold nothing, so every stacked window shows one.
    layout.push_back(Place{std::string(kListBoxId), "", Bounds{kMargin, top, kWidth, kListHeight}, PlaceKind::List});
    top += kListHeight + kMargin;
    int left = kMargin;
    for (const auto& button : content.buttons) {
        layout.push_back(Place{button.id, "", Bounds{left, top, kButtonWidth, kButtonHeight}, PlaceKind::Button});
        left += kButtonWidth + kMargin;
    }
    return layout;
}

// A negative height asks GDI for that many pixels of character height rather than cell height.
HFONT make_font(int pixels, int weight, bool italic, const wchar_t* face) {
    return CreateFontW(-pixels, 0, 0, 0, weight, italic, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

// Holds one window at a time. show() builds it and its controls from a private copy of the
// content, the window procedure turns clicks and the close box into queued events, and
// next_event() pumps messages until one is queued. The fonts and brushes live as long as the view.
class Win32WindowView final : public WindowView {
public:
    Win32WindowView()
        : heading_font_(make_font(24, FW_BOLD, true, L"Verdana")),
          title_font_(make_font(13, FW_BOLD, false, L"Arial")),
          note_font_(make_font(11, FW_NORMAL, false, L"MS Sans Serif")),
          control_font_(make_font(13, FW_BOLD, false, L"MS Sans Serif")),
          navy_(CreateSolidBrush(kNavy)),
          white_(CreateSolidBrush(kWhite)) {}

    // The window goes before the fonts and brushes it uses; its WM_DESTROY handler clears window_
    // and the box owner.
    ~Win32WindowView() override {
        if (window_) DestroyWindow(window_);
        for (HGDIOBJ object : {static_cast<HGDIOBJ>(heading_font_), static_cast<HGDIOBJ>(title_font_),
                               static_cast<HGDIOBJ>(note_font_), static_cast<HGDIOBJ>(control_font_),
                               static_cast<HGDIOBJ>(navy_), static_cast<HGDIOBJ>(white_)})
            DeleteObject(object);
    }

    ScreenSize screen_size() const override {
        return ScreenSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }

    void show(const WindowContent& content) override {
        // A second show() replaces the first window; WM_DESTROY, handled during this call, clears
        // window_.
        if (window_) DestroyWindow(window_);
        content_ = content;
        if (content_.layout.empty()) content_.layout = stacked_layout(content_);
        // Runs on every show(); once the class exists, RegisterClassExW fails and the existing
        // class stays in use.
        register_class();
        // `this` travels as the creation parameter so that procedure() can find the view. window_
        // stays empty until this call returns, so messages sent during creation get default
        // handling.
        window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, win32::wide(content_.title).c_str(),
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                                  0, 0, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), this);
        // With no window, next_event() answers Terminate at once.
        if (!window_) return;
        create_controls();
        ShowWindow(window_, SW_SHOWMAXIMIZED);
        UpdateWindow(window_);
        SetForegroundWindow(window_);
        win32::set_box_owner(window_);
        // The loop does not stop at the first match, so with several enabled default buttons the
        // last one takes the focus.
        for (std::size_t i = 0; i < content_.buttons.size(); ++i)
            if (content_.buttons[i].is_default && content_.buttons[i].enabled) SetFocus(buttons_[i]);
    }

    void list_line_added(std::string_view line) override {
        if (!list_) return;
        // LB_ADDSTRING answers the new line's index, or a negative error value, and then nothing
        // scrolls.
        const LRESULT index = SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::wide(line).c_str()));
        if (index >= 0) SendMessageW(list_, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        // Repaints now, because the program is working rather than waiting in next_event(), so no
        // message loop runs to paint later.
        UpdateWindow(list_);
    }

    void label_changed(std::string_view label_id, std::string_view caption) override {
        // Ids with no created label, including labels that had no place in the layout, are
        // ignored.
        const auto label = labels_.find(std::string(label_id));
        if (label == labels_.end()) return;
        SetWindowTextW(label->second, win32::wide(caption).c_str());
        UpdateWindow(label->second);
    }

    void button_enabled(std::string_view button_id, bool enabled) override {
        ButtonFace* button = find_button(content_.buttons, button_id);
        if (!button) return;
        button->enabled = enabled;
        // buttons_ parallels content_.buttons, so the pointer's offset in the vector is the
        // control's index.
        const auto index = static_cast<std::size_t>(button - content_.buttons.data());
        const bool had_focus = GetFocus() == buttons_[index];
        EnableWindow(buttons_[index], enabled);
        // A disabled button keeps the keyboard from the whole window (Return and Tab do nothing):
        // the next enabled button takes the focus and the default, after a run "Exit Uninstall".
        if (!enabled && (had_focus || button->is_default)) focus_enabled_button_after(index);
    }

    void focus_enabled_button_after(std::size_t index) {
        // Tries the buttons after index in a circle, index itself last: with three buttons and
        // index 1 it tries 2, then 0, then 1. When no button is enabled, the focus and the default
        // stay as they were.
        for (std::size_t step = 1; step <= buttons_.size(); ++step) {
            const std::size_t next = (index + step) % buttons_.size();
            if (content_.buttons[next].enabled && buttons_[next]) {
                // Return presses the default button, or the focused one only when it is the default.
                SendMessageW(buttons_[index], BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
                SendMessageW(buttons_[next], BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
                content_.buttons[index].is_default = false;
                content_.buttons[next].is_default = true;
                SetFocus(buttons_[next]);
                return;
            }
        }
    }

    WindowEvent next_event() override {
        // The arrow comes back while the program waits for the user.
        set_busy(false);
        while (events_.empty()) {
            if (!window_) return WindowEvent{WindowEventKind::Terminate, {}};
            MSG message;
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            // GetMessageW answers 0 for WM_QUIT and -1 on failure; either one ends the window's
            // input.
            if (got <= 0) return WindowEvent{WindowEventKind::Terminate, {}};
            // IsDialogMessageW handles Tab between the buttons and Return, for which it asks
            // DM_GETDEFID for the default button; such messages must not be dispatched a second
            // time.
            if (IsDialogMessageW(window_, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const WindowEvent event = events_.front();
        events_.pop_front();
        // Only a press shows the wait cursor; the next call to next_event() takes it away.
        if (event.kind == WindowEventKind::Press) set_busy(true);
        return event;
    }

private:
    static void register_class() {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.style = CS_HREDRAW | CS_VREDRAW;
        window_class.lpfnWndProc = &Win32WindowView::procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        window_class.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
        window_class.hbrBackground = nullptr;  // painted in navy with the panels
        window_class.lpszClassName = kClassName;
        RegisterClassExW(&window_class);
    }

    // A place's rectangle in the window's client area: its bounds moved by those of its panels.
    RECT client_rect(const Place& place) const {
        // A button at 10,20 on a panel at 100,50 that lies on the window gets a rectangle starting
        // at 110,70. The walk takes at most as many steps as the layout has places, so parents
        // naming each other in a ring cannot loop forever, and it stops at a parent id with no
        // place.
        RECT rect{place.bounds.left, place.bounds.top, place.bounds.left + place.bounds.width,
                  place.bounds.top + place.bounds.height};
        std::string parent = place.parent;
        for (std::size_t depth = 0; !parent.empty() && depth < content_.layout.size(); ++depth) {
            const Place* panel = find_place(parent);
            if (!panel) break;
            OffsetRect(&rect, panel->bounds.left, panel->bounds.top);
            parent = panel->parent;
        }
        return rect;
    }

    const Place* find_place(std::string_view id) const {
        // When ids repeat, the first place with that id wins.
        for (const auto& place : content_.layout)
            if (place.id == id) return &place;
        return nullptr;
    }

    HWND child(const wchar_t* window_class, std::string_view text, DWORD style, const Place& place, int control_id,
               HFONT font) {
        const RECT rect = client_rect(place);
        const HWND control = CreateWindowExW(0, window_class, win32::wide(text).c_str(), WS_CHILD | WS_VISIBLE | style,
                                             rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                             window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)),
                                             GetModuleHandleW(nullptr), nullptr);
        // FALSE means no repaint now: the window is shown and painted only after every control
        // exists.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    }

    HFONT label_font(PlaceKind kind) const {
        switch (kind) {
            case PlaceKind::Heading: return heading_font_;
            case PlaceKind::Note: return note_font_;
            default: return title_font_;
        }
    }

    void create_controls() {
        // Handles of an earlier window are dropped; DestroyWindow already took its child controls
        // with it.
        labels_.clear();
        label_kinds_.clear();
        buttons_.clear();
        list_ = nullptr;
        for (const auto& label : content_.labels) {
            const Place* place = find_place(label.id);
            // A label with no place in the layout is not created, and label_changed() then ignores
            // it.
            if (!place) continue;
            const HWND control = child(L"STATIC", label.caption, SS_LEFT, *place, 0, label_font(place->kind));
            labels_[label.id] = control;
            label_kinds_[control] = place->kind;
        }
        // The list exists only when the layout has a place for it; otherwise list_line_added()
        // drops the lines.
        if (const Place* place = find_place(kListBoxId)) {
            list_ = child(L"LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, *place,
                          kListControlId, control_font_);
            SendMessageW(list_, LB_SETITEMHEIGHT, 0, kListItemHeight);
        }
        for (std::size_t i = 0; i < content_.buttons.size(); ++i) {
            const ButtonFace& button = content_.buttons[i];
            const Place* place = find_place(button.id);
            // Every button is created, even one without a place (it then has zero size at the
            // window's corner), so buttons_ keeps one handle per entry of content_.buttons.
            const Place fallback{button.id, "", Bounds{}, PlaceKind::Button};
            const HWND control =
                child(L"BUTTON", button.caption, WS_TABSTOP | (button.is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                      place ? *place : fallback, kFirstButtonControlId + static_cast<int>(i), control_font_);
            EnableWindow(control, button.enabled);
            buttons_.push_back(control);
        }
    }

    void paint() {
        PAINTSTRUCT paint;
        const HDC context = BeginPaint(window_, &paint);
        RECT client;
        GetClientRect(window_, &client);
        // WM_ERASEBKGND erases nothing, so this fill is the only background the window gets.
        FillRect(context, &client, navy_);
        // Panels in layout order, so that a panel is painted before those it holds.
        for (const auto& place : content_.layout) {
            if (place.kind != PlaceKind::Panel && place.kind != PlaceKind::WhitePanel) continue;
            RECT rect = client_rect(place);
            const bool white = place.kind == PlaceKind::WhitePanel;
            FillRect(context, &rect, white ? white_ : GetSysColorBrush(COLOR_BTNFACE));
            // A white panel gets two one-pixel sunken outlines, each inside the last; a grey panel
            // gets one raised edge.
            for (int edge = 0; edge < (white ? kPanelBorder : 1); ++edge) {
                DrawEdge(context, &rect, white ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT);
                InflateRect(&rect, -1, -1);
            }
        }
        EndPaint(window_, &paint);
    }

    // Labels take the colours of what they lie on.
    LRESULT label_colours(HDC context, HWND label) {
        const auto kind = label_kinds_.find(label);
        // A static control that is not a known label is painted grey.
        if (kind == label_kinds_.end()) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        switch (kind->second) {
            case PlaceKind::Heading:
                SetTextColor(context, kWhite);
                SetBkColor(context, kNavy);
                return reinterpret_cast<LRESULT>(navy_);
            case PlaceKind::Note:
                SetTextColor(context, kNavy);
                SetBkColor(context, kWhite);
                return reinterpret_cast<LRESULT>(white_);
            default:
                SetTextColor(context, GetSysColor(COLOR_BTNTEXT));
                SetBkColor(context, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
    }

    // Enter presses the default button while it is enabled.
    LRESULT default_button() const {
        // The answer to DM_GETDEFID: for an enabled default button at index 2 it is control id 102
        // with DC_HASDEFID in the high word, and 0 when no enabled button is default, so Return
        // presses nothing.
        for (std::size_t i = 0; i < content_.buttons.size(); ++i)
            if (content_.buttons[i].is_default && content_.buttons[i].enabled)
                return MAKELRESULT(kFirstButtonControlId + static_cast<int>(i), DC_HASDEFID);
        return 0;
    }

    void set_busy(bool busy) {
        busy_ = busy;
        // SetCursor changes the cursor at once; WM_SETCURSOR keeps it from reverting while busy_
        // holds.
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(busy ? IDC_WAIT : IDC_ARROW)));
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        // WM_NCCREATE comes before WM_CREATE; from then on the window's user data holds the view.
        if (message == WM_NCCREATE) {
            const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        }
        auto* self = reinterpret_cast<Win32WindowView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Messages for a window other than the current one, including those sent before
        // CreateWindowExW has returned, get default handling.
        if (!self || self->window_ != window) return DefWindowProcW(window, message, wparam, lparam);
        return self->handle(message, wparam, lparam);
    }

    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) {
        switch (message) {
            case WM_PAINT: paint(); return 0;
            case WM_ERASEBKGND: return 1;
            case WM_CTLCOLORSTATIC: return label_colours(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
            case DM_GETDEFID: return default_button();
            case WM_SETCURSOR:
                if (!busy_) break;
                SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
                return TRUE;
            // A click that reaches a button after it was disabled presses nothing.
            case WM_COMMAND: {
                const int control = LOWORD(wparam);
                // Control 102 gives index 2; a control below 100 wraps to a huge unsigned index,
                // which the checks below turn away.
                const std::size_t index = static_cast<std::size_t>(control - kFirstButtonControlId);
                if (HIWORD(wparam) == BN_CLICKED && control >= kFirstButtonControlId && index < content_.buttons.size() &&
                    content_.buttons[index].enabled)
                    events_.push_back(WindowEvent{WindowEventKind::Press, content_.buttons[index].id});
                return 0;
            }
            // The program decides whether the window closes.
            case WM_CLOSE: events_.push_back(WindowEvent{WindowEventKind::Close, {}}); return 0;
            case WM_DESTROY:
                win32::set_box_owner(nullptr);
                // next_event() then answers Terminate, and the destructor does not destroy the
                // window again.
                window_ = nullptr;
                return 0;
            default: break;
        }
        return DefWindowProcW(window_, message, wparam, lparam);
    }

    // The shown content; button_enabled() and the focus moves keep its enabled and is_default
    // flags current.
    WindowContent content_;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
    std::map<std::string, HWND> labels_;
    // The place kind of each label control, which chooses its colours in WM_CTLCOLORSTATIC.
    std::map<HWND, PlaceKind> label_kinds_;
    std::vector<HWND> buttons_;  // in the order of content_.buttons
    std::deque<WindowEvent> events_;
    // True from a Press returned by next_event() until the next call.
    bool busy_ = false;
    HFONT heading_font_;
    HFONT title_font_;
    HFONT note_font_;
    HFONT control_font_;
    HBRUSH navy_;
    HBRUSH white_;
};

}  // namespace

std::unique_ptr<WindowView> native_window_view() { return std::make_unique<Win32WindowView>(); }

// With TALVEN_ANSWERS set, the run gets the stream view, sized to the real screen, with binary
// standard output; otherwise it gets the native window.
std::unique_ptr<WindowView> console_window_view() {
    if (win32::unattended()) {
        win32::use_binary_standard_output();
        return stream_window_view(ScreenSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    }
    return native_window_view();
}

}  // namespace platform
