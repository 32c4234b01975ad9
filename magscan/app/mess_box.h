#pragma once
// MESS_BOX: the one message-box routine of the search program. "ERROR" and "END" also echo the
// message into the window and write the finish file that tells the caller how the run ended.
#include <optional>
#include <string>
#include <string_view>

#include "magscan/format/search_error.h"
#include "platform/message_box.h"
#include "platform/text_window.h"

// Thrown after the final message of a failed run; caught only at the program's entry.
struct RunStop {};

// The kinds of box, by the keywords callers name them with.
enum class BoxKind {
    Exclamation, Question, Stop, Error, End, Ok, OkCancel, YesNo, YesNoCancel, YesNoCancelButton2,
    YesNoCancelButton2Stop, Title,
};

// The kind a keyword names, compared exactly with trailing blanks ignored; none for any other.
std::optional<BoxKind> BoxKindOf(std::string_view keyword);
// A pressed button as its 6-character answer: "OK    ", "CANCEL", "YES   ", "NO    ".
std::string AnswerText(platform::Answer answer);

class MessageBox {
public:
    MessageBox(platform::TextWindow& window, platform::Dialogs& dialogs) : window_(window), dialogs_(dialogs) {}

    // The finish file's name; "NOFILE" (the start value) writes none.
    void set_finish_name(std::string name) { finish_name_ = std::move(name); }
    // The folder the finish file lands in (native, ending in '/'); empty means the current folder.
    void set_search_folder(std::string folder) { search_folder_ = std::move(folder); }
    std::string finish_path() const { return search_folder_ + finish_name_; }

    // Shows the box of the given kind and gives the pressed button; a TITLE writes its window
    // lines, shows no box and gives none.
    std::optional<platform::Answer> MESS_BOX(std::string_view message, std::string_view caption, BoxKind kind);
    // The same by the kind's keyword; `answer` (6 characters) receives the pressed button and stays
    // as it was for a TITLE. A keyword of no kind writes its window line and stops the run.
    void MESS_BOX(std::string_view message, std::string_view caption, std::string_view kind, std::string& answer);
    // MESS_BOX with kind "ERROR", then the stop.
    [[noreturn]] void fail(std::string_view message, std::string_view caption);
    // An error of a reader or parser as the run reports it: its window lines, then its box (or,
    // for an error without one, its free-form window line and the finish file), then the stop.
    [[noreturn]] void fail(const SearchError& error);

    // Ends a run that stops without a box: the finish file still tells the caller "ERROR " and why.
    [[noreturn]] void stop_without_box(std::string_view message);

    platform::TextWindow& window() { return window_; }

private:
    void write_finish_file(std::string_view prefix, std::string_view message);

    platform::TextWindow& window_;
    platform::Dialogs& dialogs_;
    std::string finish_name_ = "NOFILE";
    std::string search_folder_;
};
