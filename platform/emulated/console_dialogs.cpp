/*
 * Answers message boxes on the console. When both standard input and standard error are terminals,
 * the box is drawn on standard error and a typed key picks the button; otherwise the unattended
 * path answers it. One instance, made on first use, serves every caller of console_dialogs.
 */
#include <iostream>
#include <vector>

#include "platform/message_box.h"
#include "platform/terminal.h"

namespace platform {
namespace {

const char* icon_word(Icon icon) {
    switch (icon) {
        case Icon::Stop: return "STOP";
        case Icon::Question: return "QUESTION";
        case Icon::Exclamation: return "EXCLAMATION";
        case Icon::None: return "";
    }
    return "";
}

class ConsoleDialogs final : public Dialogs {
public:
    Answer message_box(std::string_view text, std::string_view caption, const BoxStyle& style) override {
        if (stdin_is_terminal() && stderr_is_terminal()) return on_terminal(text, caption, style);
        return unattended_box(text, caption, style.buttons);
    }

private:
    static Answer on_terminal(std::string_view text, std::string_view caption, const BoxStyle& style) {
        const auto buttons = buttons_of(style.buttons);
        // default_button counts from 1. A value of 0, a negative value or one past the last button
        // falls back to the first button, index 0.
        const std::size_t default_index =
            style.default_button >= 1 && static_cast<std::size_t>(style.default_button) <= buttons.size()
                ? style.default_button - 1
                : 0;
        std::cerr << "\n+-- " << caption << " --\n";
        if (style.icon != Icon::None) std::cerr << "| [" << icon_word(style.icon) << "]\n";
        std::cerr << "| " << one_line(text) << "\n| ";
        for (std::size_t i = 0; i < buttons.size(); ++i)
            std::cerr << (i == default_index ? " <" : "  ") << buttons[i].label << " (" << buttons[i].key << ')'
                      << (i == default_index ? ">" : " ");
        std::cerr << "\n+-- press a key, Enter for the default: " << std::flush;
        std::string typed;
        // Each typed line is matched by its first character, lowered, against the button keys. An
        // empty line takes the default, and an unknown key asks again.
        while (std::getline(std::cin, typed)) {
            if (typed.empty()) return buttons[default_index].answer;
            const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(typed[0])));
            for (const auto& button : buttons)
                if (button.key == key) return button.answer;
            std::cerr << "press one of the keys shown: " << std::flush;
        }
        // Standard input ended before a valid key arrived, so the answer comes from the process's
        // answer queue, as for an unattended box.
        return unattended_answer(AnswerQueue::process_queue(), style.buttons);
    }
};

}  // namespace

Dialogs& console_dialogs() {
    static ConsoleDialogs dialogs;
    return dialogs;
}

}  // namespace platform
