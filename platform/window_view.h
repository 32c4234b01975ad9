#pragma once
// How a one-window program shows its window and learns the user's actions. The program keeps
// its controls itself and tells the view what is shown and what changes.
//
// console_window_view() picks the form for this process:
// - Standard input not a terminal (unattended): standard output receives exactly the lines added
//   to the list box, one per line as each is added, and the new caption of every label changed
//   after the window was shown; everything else (the window's labels and buttons, notes about
//   ignored actions) goes to standard error. Actions come in order from TALVEN_ANSWERS (the queue
//   the message boxes share): each entry names a button by its action word; when the list is
//   used up the window is ended without the closing question.
// - Standard input a terminal: a text screen with the same content, redrawn as the list grows,
//   with one key per button, Enter for the default button and "q" for the close box.
// The Windows build shows a real window instead, unless TALVEN_ANSWERS is set: then it behaves as
// the unattended form above.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct LabelFace {
    std::string id;       // the program's name of the control
    std::string caption;  // "&" marks the access key and is not shown
};

struct ButtonFace {
    std::string id;
    std::string caption;      // "&" marks the access key and is not shown
    std::string action_word;  // the TALVEN_ANSWERS entry that presses it, upper case
    char key = 0;             // the key that presses it on the text screen
    bool is_default = false;  // pressed by Enter
    bool enabled = true;
};

// Where a native window puts a control or a panel; the text forms need none of it.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class PlaceKind {
    Panel,        // a raised grey panel that holds controls
    WhitePanel,   // a white panel with a sunken frame
    Heading,      // a label in large white italics on the window's navy
    Title,        // a label in bold on its panel
    Note,         // a label of navy text on white, wrapped at its width
    List,         // the list box
    Button,
};

struct Place {
    std::string id;      // of the label, button or panel; kListBoxId for the list box
    std::string parent;  // the panel it lies on; empty for the window itself
    Bounds bounds;       // in pixels, relative to the parent
    PlaceKind kind = PlaceKind::Panel;
};

inline constexpr std::string_view kListBoxId = "list";

struct WindowContent {
    std::string title;               // shown as the window's (or terminal's) title
    std::vector<LabelFace> labels;   // in reading order
    std::vector<ButtonFace> buttons; // in reading order
    // The native window's layout: one place per panel, label, button and the list box. A window
    // given no layout stacks its labels, the list box and a row of buttons.
    std::vector<Place> layout;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

enum class WindowEventKind {
    Press,      // a button was pressed (button_id names it)
    Close,      // the close box: the program may ask before closing
    Terminate,  // no further input: the window ends without asking
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Terminate;
    std::string button_id;
};

class WindowView {
public:
    virtual ~WindowView() = default;
    // The screen's size in pixels.
    virtual ScreenSize screen_size() const = 0;
    // Shows the window with its controls; brings it to the front.
    virtual void show(const WindowContent& content) = 0;
    virtual void list_line_added(std::string_view line) = 0;
    virtual void label_changed(std::string_view label_id, std::string_view caption) = 0;
    virtual void button_enabled(std::string_view button_id, bool enabled) = 0;
    // Waits for the user's next action.
    virtual WindowEvent next_event() = 0;
};

std::unique_ptr<WindowView> console_window_view();

// The button of that id; none when the content has no such button.
ButtonFace* find_button(std::vector<ButtonFace>& buttons, std::string_view id);

// A caption as shown: "&" access-key marks removed, "&&" kept as one "&".
std::string shown_caption(std::string_view caption);

}  // namespace platform
