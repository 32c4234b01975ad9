#include "platform/message_box.h"

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "platform/terminal.h"

namespace platform {
namespace {

struct ButtonInfo {
    const char* label;
    char key;
    Answer answer;
};

std::vector<ButtonInfo> buttons_of(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok: return {{"OK", 'o', Answer::Ok}};
        case Buttons::OkCancel: return {{"OK", 'o', Answer::Ok}, {"Cancel", 'c', Answer::Cancel}};
        case Buttons::YesNo: return {{"Yes", 'y', Answer::Yes}, {"No", 'n', Answer::No}};
        case Buttons::YesNoCancel:
            return {{"Yes", 'y', Answer::Yes}, {"No", 'n', Answer::No}, {"Cancel", 'c', Answer::Cancel}};
    }
    return {{"OK", 'o', Answer::Ok}};
}

const char* icon_word(Icon icon) {
    switch (icon) {
        case Icon::Stop: return "STOP";
        case Icon::Question: return "QUESTION";
        case Icon::Exclamation: return "EXCLAMATION";
        case Icon::None: return "";
    }
    return "";
}

// A line break inside a message becomes one blank on a one-line report.
std::string one_line(std::string_view text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            line.push_back(' ');
            ++i;
        } else if (text[i] == '\n' || text[i] == '\r') {
            line.push_back(' ');
        } else {
            line.push_back(text[i]);
        }
    }
    return line;
}

class ConsoleDialogs final : public Dialogs {
public:
    Answer message_box(std::string_view text, std::string_view caption, const BoxStyle& style) override {
        if (stdin_is_terminal() && stderr_is_terminal()) return on_terminal(text, caption, style);
        std::cerr << '[' << caption << "] " << one_line(text) << std::endl;
        if (style.buttons == Buttons::Ok) return Answer::Ok;
        return unattended_answer(AnswerQueue::process_queue(), style.buttons);
    }

private:
    static Answer on_terminal(std::string_view text, std::string_view caption, const BoxStyle& style) {
        const auto buttons = buttons_of(style.buttons);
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
        while (std::getline(std::cin, typed)) {
            if (typed.empty()) return buttons[default_index].answer;
            const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(typed[0])));
            for (const auto& button : buttons)
                if (button.key == key) return button.answer;
            std::cerr << "press one of the keys shown: " << std::flush;
        }
        return unattended_answer(AnswerQueue::process_queue(), style.buttons);
    }
};

bool offers(Buttons buttons, Answer answer) {
    for (const auto& button : buttons_of(buttons))
        if (button.answer == answer) return true;
    return false;
}

}  // namespace

Dialogs& console_dialogs() {
    static ConsoleDialogs dialogs;
    return dialogs;
}

AnswerQueue& AnswerQueue::process_queue() {
    static AnswerQueue queue([] {
        const char* list = std::getenv("TALVEN_ANSWERS");
        return std::string(list ? list : "");
    }());
    return queue;
}

AnswerQueue::AnswerQueue(std::string_view list) : list_(list) {}

std::string AnswerQueue::next() {
    while (pos_ < list_.size()) {
        std::size_t end = list_.find(',', pos_);
        if (end == std::string::npos) end = list_.size();
        std::string entry;
        for (std::size_t i = pos_; i < end; ++i)
            if (!std::isspace(static_cast<unsigned char>(list_[i])))
                entry.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(list_[i]))));
        pos_ = end + 1;
        if (!entry.empty()) return entry;
    }
    return {};
}

Answer unattended_answer(AnswerQueue& queue, Buttons buttons) {
    const std::string entry = queue.next();
    Answer wanted = offers(buttons, Answer::No) ? Answer::No : Answer::Ok;
    if (entry == "YES") wanted = Answer::Yes;
    else if (entry == "NO") wanted = Answer::No;
    else if (entry == "OK") wanted = Answer::Ok;
    else if (entry == "CANCEL") wanted = Answer::Cancel;
    if (offers(buttons, wanted)) return wanted;
    return offers(buttons, Answer::No) ? Answer::No : Answer::Ok;
}

}  // namespace platform
