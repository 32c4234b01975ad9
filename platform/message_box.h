#pragma once
// Modal message boxes. On a terminal the box is drawn and answered with a key; otherwise it is
// written to standard error as "[caption] message" and answered from TALVEN_ANSWERS.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Stop, Question, Exclamation };
enum class Answer { Ok, Cancel, Yes, No };

struct BoxStyle {
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int default_button = 1;  // 1 = first button
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message_box(std::string_view text, std::string_view caption, const BoxStyle& style) = 0;
};

// The dialogs of this process; each platform backend provides them.
Dialogs& console_dialogs();
// Dialogs that never wait for a key, even on a terminal: each box is one line "[caption] text"
// on standard error, answered from TALVEN_ANSWERS (a run that must not stop for questions).
Dialogs& unattended_dialogs();

// A button of a box: its label, the key that presses it on a text screen, and its answer.
struct ButtonInfo {
    const char* label;
    char key;
    Answer answer;
};
// The buttons of a button set, in the order a box shows them.
std::vector<ButtonInfo> buttons_of(Buttons buttons);

// How an unattended run answers: the next entry of TALVEN_ANSWERS that the box offers;
// with the list used up, No where the box has a No button, else OK. An entry that is none of
// YES, NO, OK and CANCEL is named on standard error and answered the same way.
class AnswerQueue {
public:
    // Reads the comma-separated list from the environment variable once.
    static AnswerQueue& process_queue();
    explicit AnswerQueue(std::string_view list);
    // The next entry, upper-cased; empty when the list is used up.
    std::string next();

private:
    std::string list_;
    std::size_t pos_ = 0;
};

Answer unattended_answer(AnswerQueue& queue, Buttons buttons);

// A box of an unattended run: written to standard error as "[caption] message" on one line (a
// line break inside the message becomes one blank) and answered from the process's queue;
// a box with OK alone takes nothing from it.
Answer unattended_box(std::string_view text, std::string_view caption, Buttons buttons);

// A message on one line: every line break (CR LF, LF or CR) becomes one blank.
std::string one_line(std::string_view text);

}  // namespace platform
