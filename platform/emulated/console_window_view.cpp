/*
 * Shows a window view on the console. With a terminal on standard input, TerminalView redraws the
 * whole screen after every change and reads typed lines as button presses; otherwise
 * stream_window_view supplies the view. Both report the same fixed screen size. Content arrives
 * through show, labels and buttons are then updated in place by id, and list lines accumulate.
 */
#include "platform/window_view.h"

#include <cctype>
#include <iostream>

#include "platform/stream_window_view.h"
#include "platform/terminal.h"

namespace platform {
namespace {

constexpr ScreenSize kScreen{1024, 768};
constexpr std::size_t kTextWidth = 72;
constexpr std::size_t kListRows = 10;

// Greedy word wrap on single spaces: each word is added until the next would pass width, and then
// the line is closed. A word longer than width stands unbroken on its own line. With width 10, "aa
// bbb cccc dd" gives "aa bbb" and then "cccc dd".
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view word = text.substr(pos, end - pos);
        // end + 1 skips the space; at the end of the text it passes size and ends the loop. Runs
        // of spaces give empty words, and each of those adds one space.
        pos = end + 1;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line.push_back(' ');
        line.append(word);
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A text screen on the terminal, redrawn whenever its content changes.
class TerminalView final : public WindowView {
public:
    ScreenSize screen_size() const override { return kScreen; }

    void show(const WindowContent& content) override {
        content_ = content;
        redraw();
    }
    void list_line_added(std::string_view line) override {
        lines_.emplace_back(line);
        redraw();
    }
    void label_changed(std::string_view id, std::string_view caption) override {
        for (auto& label : content_.labels)
            if (label.id == id) label.caption = std::string(caption);
        redraw();
    }
    void button_enabled(std::string_view id, bool enabled) override {
        if (ButtonFace* button = find_button(content_.buttons, id)) button->enabled = enabled;
        redraw();
    }
    WindowEvent next_event() override {
        while (true) {
            redraw();
            std::cout << "> " << std::flush;
            std::string typed;
            // End of input yields Terminate, which is distinct from q, the key that yields Close.
            if (!std::getline(std::cin, typed)) return WindowEvent{WindowEventKind::Terminate, {}};
            // An empty line stands for Enter and matches the default button; otherwise the first
            // character, lowered, is the key.
            const char key = typed.empty() ? '\n' : static_cast<char>(std::tolower(static_cast<unsigned char>(typed[0])));
            if (key == 'q') return WindowEvent{WindowEventKind::Close, {}};
            for (const auto& button : content_.buttons) {
                const bool pressed = key == '\n' ? button.is_default : key == button.key;
                // Buttons are tried in content order, so the first match wins. A key that matches
                // no enabled button is ignored and the screen is redrawn.
                if (pressed && button.enabled) return WindowEvent{WindowEventKind::Press, button.id};
            }
        }
    }

private:
    void redraw() const {
        // Sets the terminal title, then clears the screen and homes the cursor before drawing the
        // labels, the list and the buttons.
        std::cout << "\x1b]0;" << content_.title << '\x07' << "\x1b[2J\x1b[H";
        for (const auto& label : content_.labels)
            for (const auto& line : wrapped(shown_caption(label.caption), kTextWidth)) std::cout << "  " << line << '\n';
        std::cout << "  " << std::string(kTextWidth, '-') << '\n';
        const std::size_t first = lines_.size() > kListRows ? lines_.size() - kListRows : 0;
        for (std::size_t i = 0; i < kListRows; ++i)
            std::cout << "  " << (first + i < lines_.size() ? lines_[first + i] : std::string()) << '\n';
        std::cout << "  " << std::string(kTextWidth, '-') << "\n  ";
        for (const auto& button : content_.buttons) {
            std::cout << '[' << shown_caption(button.caption) << ": " << button.key << (button.is_default ? " or Enter" : "")
                      << (button.enabled ? "" : ", disabled") << "]  ";
        }
        std::cout << "[close: q]\n" << std::flush;
    }

    WindowContent content_;
    // Every list line ever added is kept; show replaces the content but does not clear these
    // lines.
    std::vector<std::string> lines_;
};

}  // namespace

std::unique_ptr<WindowView> console_window_view() {
    if (stdin_is_terminal()) return std::make_unique<TerminalView>();
    return stream_window_view(kScreen);
}

}  // namespace platform
