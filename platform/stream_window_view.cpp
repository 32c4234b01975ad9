/*
 * Shows the window of an unattended run. show prints the title, labels and buttons to standard
 * error; list lines and changed captions go to standard output. next_event turns entries of the
 * process's answer queue into button presses. The view keeps its own copy of the content, so that
 * button_enabled and next_event see which buttons are enabled.
 */
#include "platform/stream_window_view.h"

#include <iostream>

#include "platform/file_system.h"
#include "platform/message_box.h"

namespace platform {
namespace {

class StreamView final : public WindowView {
public:
    explicit StreamView(ScreenSize screen) : screen_(screen) {}
    ScreenSize screen_size() const override { return screen_; }

    void show(const WindowContent& content) override {
        content_ = content;
        shown_ = true;
        std::cerr << '[' << content.title << "]\n";
        for (const auto& label : content.labels) std::cerr << shown_caption(label.caption) << '\n';
        for (const auto& button : content.buttons)
            std::cerr << '<' << shown_caption(button.caption) << '>' << (button.enabled ? "" : " (disabled)") << ' ';
        std::cerr << std::endl;
    }
    // Printed whether or not the window was shown.
    void list_line_added(std::string_view line) override { std::cout << line << text_line_end() << std::flush; }
    void label_changed(std::string_view, std::string_view caption) override {
        // Caption changes before show are not printed.
        if (shown_) std::cout << caption << text_line_end() << std::flush;
    }
    void button_enabled(std::string_view id, bool enabled) override {
        ButtonFace* button = find_button(content_.buttons, id);
        if (!button) return;
        button->enabled = enabled;
        if (shown_) std::cerr << '<' << shown_caption(button->caption) << (enabled ? "> enabled" : "> disabled") << std::endl;
    }
    WindowEvent next_event() override {
        AnswerQueue& queue = AnswerQueue::process_queue();
        // Each entry is compared exactly with the button action words. The first entry naming an
        // enabled button wins; every entry before it is reported and used up.
        for (std::string entry = queue.next(); !entry.empty(); entry = queue.next()) {
            for (const auto& button : content_.buttons) {
                if (button.action_word != entry) continue;
                if (button.enabled) return WindowEvent{WindowEventKind::Press, button.id};
                std::cerr << '<' << shown_caption(button.caption) << "> is disabled: " << entry << " ignored" << std::endl;
                // Stops at the first button with this word, even if a later one with the same word
                // is enabled.
                break;
            }
            // An entry that only names disabled buttons has already been reported above, so it
            // gets no second message.
            if (!names_a_button(entry)) std::cerr << "No button for the action " << entry << ": ignored" << std::endl;
        }
        // A used-up queue ends the window.
        return WindowEvent{WindowEventKind::Terminate, {}};
    }

private:
    bool names_a_button(const std::string& entry) const {
        for (const auto& button : content_.buttons)
            if (button.action_word == entry) return true;
        return false;
    }

    ScreenSize screen_;
    WindowContent content_;
    bool shown_ = false;
};

}  // namespace

std::unique_ptr<WindowView> stream_window_view(ScreenSize screen) { return std::make_unique<StreamView>(screen); }

}  // namespace platform
