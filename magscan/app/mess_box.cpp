/*
 * Maps box keywords to kinds and platform box styles, and shows boxes through the platform
 * dialogs. MESS_BOX by kind is the core. A TITLE only writes to the window, and every other kind
 * shows a box. ERROR and END also echo the message and write the finish file, under the name and
 * folder set on the object. The keyword form, fail and stop_without_box all go through that
 * routine or the finish file, and those that stop throw RunStop afterwards, so the finish file is
 * on disk before the run unwinds.
 */
#include "magscan/app/mess_box.h"

#include <cerrno>
#include <fstream>
#include <iostream>

#include "magscan/format/fixed_format.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"

namespace {

// One row of the keyword table: the keyword as callers spell it, its kind, and the style the
// platform box is shown with (buttons, icon, and a number that is 2 only for the two BUTTON2
// kinds).
struct KindInfo {
    std::string_view keyword;
    BoxKind kind;
    platform::BoxStyle style;
};

// Compared in this order; the first equal keyword decides.
constexpr KindInfo kKinds[] = {
    {"EXCLAMATION", BoxKind::Exclamation, {platform::Buttons::Ok, platform::Icon::Exclamation, 1}},
    {"QUESTION", BoxKind::Question, {platform::Buttons::Ok, platform::Icon::Question, 1}},
    {"STOP", BoxKind::Stop, {platform::Buttons::Ok, platform::Icon::Stop, 1}},
    {"ERROR", BoxKind::Error, {platform::Buttons::Ok, platform::Icon::Stop, 1}},
    {"END", BoxKind::End, {platform::Buttons::Ok, platform::Icon::Exclamation, 1}},
    {"OK", BoxKind::Ok, {platform::Buttons::Ok, platform::Icon::None, 1}},
    {"OKCANCEL", BoxKind::OkCancel, {platform::Buttons::OkCancel, platform::Icon::None, 1}},
    {"YESNO", BoxKind::YesNo, {platform::Buttons::YesNo, platform::Icon::None, 1}},
    {"YESNOCANCEL", BoxKind::YesNoCancel, {platform::Buttons::YesNoCancel, platform::Icon::None, 1}},
    {"YESNOCANCELBUTTON2", BoxKind::YesNoCancelButton2, {platform::Buttons::YesNoCancel, platform::Icon::None, 2}},
    {"YESNOCANCELBUTTON2STOP", BoxKind::YesNoCancelButton2Stop,
     {platform::Buttons::YesNoCancel, platform::Icon::Stop, 2}},
    {"TITLE", BoxKind::Title, {}},
};

// Searches the table in order; a kind not found gets the first row's style. TITLE's empty style is
// never looked up, because MESS_BOX returns before showing a box for it.
const KindInfo& InfoOf(BoxKind kind) {
    for (const KindInfo& info : kKinds)
        if (info.kind == kind) return info;
    return kKinds[0];
}

}  // namespace

std::optional<BoxKind> BoxKindOf(std::string_view keyword) {
    const std::string_view word = fixed::trimmed(keyword);
    for (const KindInfo& info : kKinds)
        if (word == info.keyword) return info.kind;
    return std::nullopt;
}

std::string AnswerText(platform::Answer answer) {
    switch (answer) {
        case platform::Answer::Ok: return "OK    ";
        case platform::Answer::Cancel: return "CANCEL";
        case platform::Answer::Yes: return "YES   ";
        case platform::Answer::No: return "NO    ";
    }
    // Reached only for a value outside the four enumerators, which then reads as OK.
    return "OK    ";
}

std::optional<platform::Answer> MessageBox::MESS_BOX(std::string_view message, std::string_view caption, BoxKind kind) {
    if (kind == BoxKind::Title) {
        window_.write_line(free_form(message));
        window_.write_line("");
        return std::nullopt;
    }
    // The box shows message and caption without trailing blanks, within their field widths.
    const std::string_view shown_message = fixed::trimmed(message.substr(0, 240));
    const std::string_view shown_caption = fixed::trimmed(caption.substr(0, 80));
    const platform::Answer pressed = dialogs_.message_box(shown_message, shown_caption, InfoOf(kind).style);

    // For ERROR the message goes to the window after the box is closed, and a second time once the
    // finish file has been written.
    if (kind == BoxKind::Error) {
        window_.write_line("");
        window_.write_line(free_form(message));
        if (finish_name_ != "NOFILE") {
            write_finish_file("ERROR ", message);
            window_.write_line(free_form(message));
        }
    } else if (kind == BoxKind::End) {
        window_.write_line("");
        window_.write_line(free_form(message));
        if (finish_name_ != "NOFILE") write_finish_file("END   ", message);
    }
    return pressed;
}

void MessageBox::MESS_BOX(std::string_view message, std::string_view caption, std::string_view kind,
                          std::string& answer) {
    const std::optional<BoxKind> known = BoxKindOf(kind);
    if (!known) {
        window_.write_line(free_form(std::string(kind) + " NOT ENABLED IN MESS_BOX!"));
        throw RunStop{};
    }
    if (const auto pressed = MESS_BOX(message, caption, *known)) answer = AnswerText(*pressed);
}

void MessageBox::fail(std::string_view message, std::string_view caption) {
    MESS_BOX(message, caption, BoxKind::Error);
    throw RunStop{};
}

void MessageBox::fail(const SearchError& error) {
    if (!error.detail.empty()) std::cerr << "magscan: " << error.detail << std::endl;
    for (const std::string& line : error.window_lines) window_.write_line(line);
    // A boxed error ends inside fail, which throws; only an error without a box reaches the next
    // two lines.
    if (error.boxed) fail(error.message, error.caption);
    window_.write_line(free_form(error.message));
    stop_without_box(error.message);
}

void MessageBox::stop_without_box(std::string_view message) {
    if (finish_name_ != "NOFILE") write_finish_file("ERROR ", message);
    throw RunStop{};
}

void MessageBox::write_finish_file(std::string_view prefix, std::string_view message) {
    const std::string path = finish_path();
    // Cleared first so the reason reported comes from this open or write, not from an earlier
    // failure.
    errno = 0;
    // Binary, so the line end is exactly the platform's text_line_end; trunc replaces the finish
    // file of an earlier run.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out << prefix << message << platform::text_line_end();
        out.close();
    }
    // Checked after close as well, so a failed write or close counts like a failed open; the flag
    // makes RunSearch exit with status 2.
    if (!out) {
        const int failure = errno;
        finish_file_failed_ = true;
        platform::write_diagnostic("magscan: cannot write the finish file " + path + ": " + platform::errno_reason(failure));
    }
}
