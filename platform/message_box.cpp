/*
 * Answers message boxes without a user: each box is printed to standard error as one line, and its
 * answer comes from the comma-separated TALVEN_ANSWERS list through one process-wide AnswerQueue.
 * Entries are matched against the buttons the box offers, falling back to No where offered, else
 * OK. unattended_dialogs wraps this as a Dialogs object.
 */
#include "platform/message_box.h"

#include <cctype>
#include <cstdlib>
#include <iostream>

namespace platform {
namespace {

bool offers(Buttons buttons, Answer answer) {
    for (const auto& button : buttons_of(buttons))
        if (button.answer == answer) return true;
    return false;
}

}  // namespace

// The character is each button's key letter; the final return covers values outside the
// enumeration.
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

AnswerQueue& AnswerQueue::process_queue() {
    // The variable is read once, on first use, so later changes to it are not seen.
    static AnswerQueue queue([] {
        const char* list = std::getenv("TALVEN_ANSWERS");
        return std::string(list ? list : "");
    }());
    return queue;
}

AnswerQueue::AnswerQueue(std::string_view list) : list_(list) {}

// Skips empty entries, removes all white space and upper-cases the rest: " yes , ,n o" yields
// "YES", then "NO", then empty strings once the list is spent.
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
    // The default answer, used for an empty or unknown entry: No when the box offers it, else OK.
    Answer wanted = offers(buttons, Answer::No) ? Answer::No : Answer::Ok;
    if (entry == "YES") wanted = Answer::Yes;
    else if (entry == "NO") wanted = Answer::No;
    else if (entry == "OK") wanted = Answer::Ok;
    else if (entry == "CANCEL") wanted = Answer::Cancel;
    else if (!entry.empty())
        // A typing error in the list must not pass for a No without a word.
        std::cerr << "TALVEN_ANSWERS: '" << entry << "' is not one of YES, NO, OK, CANCEL; the box is answered "
                  << (wanted == Answer::No ? "No" : "OK") << std::endl;
    // A valid answer the box lacks, such as CANCEL for YesNo, falls back to the default.
    if (offers(buttons, wanted)) return wanted;
    return offers(buttons, Answer::No) ? Answer::No : Answer::Ok;
}

std::string one_line(std::string_view text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR LF becomes one space, and each lone CR or LF one space: "a\r\n\nb" gives "a  b".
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

Answer unattended_box(std::string_view text, std::string_view caption, Buttons buttons) {
    std::cerr << '[' << caption << "] " << one_line(text) << std::endl;
    // An OK-only box takes no entry from the queue, so the list answers only boxes that ask a
    // question.
    if (buttons == Buttons::Ok) return Answer::Ok;
    return unattended_answer(AnswerQueue::process_queue(), buttons);
}

namespace {

class UnattendedDialogs final : public Dialogs {
public:
    Answer message_box(std::string_view text, std::string_view caption, const BoxStyle& style) override {
        return unattended_box(text, caption, style.buttons);
    }
};

}  // namespace

Dialogs& unattended_dialogs() {
    // One shared instance, created on first call.
    static UnattendedDialogs dialogs;
    return dialogs;
}

}  // namespace platform
