/*
 * Shows message boxes chosen by a kind keyword and echoes them in the text window. For ERROR and
 * END it also writes a one-line finish file, unless that file's name is NOFILE. Each fail path
 * ends by throwing RunStop, so a caller never continues after a failure.
 */
#include "magscan/frame/mess_box.h"

#include <fstream>
#include <iostream>

#include "magscan/format/fixed_format.h"
#include "platform/file_system.h"

namespace {

struct KindInfo {
    const char* keyword;
    platform::BoxStyle style;
};

// Compared in this order; the first equal keyword decides.
const KindInfo kKinds[] = {
    {"EXCLAMATION", {platform::Buttons::Ok, platform::Icon::Exclamation, 1}},
    {"QUESTION", {platform::Buttons::Ok, platform::Icon::Question, 1}},
    {"STOP", {platform::Buttons::Ok, platform::Icon::Stop, 1}},
    {"ERROR", {platform::Buttons::Ok, platform::Icon::Stop, 1}},
    {"END", {platform::Buttons::Ok, platform::Icon::Exclamation, 1}},
    {"OK", {platform::Buttons::Ok, platform::Icon::None, 1}},
    {"OKCANCEL", {platform::Buttons::OkCancel, platform::Icon::None, 1}},
    {"YESNO", {platform::Buttons::YesNo, platform::Icon::None, 1}},
    {"YESNOCANCEL", {platform::Buttons::YesNoCancel, platform::Icon::None, 1}},
    {"YESNOCANCELBUTTON2", {platform::Buttons::YesNoCancel, platform::Icon::None, 2}},
    {"YESNOCANCELBUTTON2STOP", {platform::Buttons::YesNoCancel, platform::Icon::Stop, 2}},
};

std::string answer_text(platform::Answer answer) {
    switch (answer) {
        case platform::Answer::Ok: return "OK    ";
        case platform::Answer::Cancel: return "CANCEL";
        case platform::Answer::Yes: return "YES   ";
        case platform::Answer::No: return "NO    ";
    }
    return "OK    ";
}

}  // namespace

void MessageBox::MESS_BOX(std::string_view message, std::string_view caption, std::string_view kind,
                          std::string& answer) {
    // Trailing blanks of kind are dropped, so "ERROR " matches ERROR.
    const std::string_view keyword = fixed::trimmed(kind);
    // TITLE only writes the message and a blank line; no box is shown and answer is left as it
    // was.
    if (keyword == "TITLE") {
        window_.write_line(free_form(message));
        window_.write_line("");
        return;
    }
    const KindInfo* info = nullptr;
    for (const auto& candidate : kKinds)
        if (keyword == candidate.keyword) {
            info = &candidate;
            break;
        }
    if (!info) {
        window_.write_line(free_form(std::string(kind) + " NOT ENABLED IN MESS_BOX!"));
        // An unknown kind stops the run with no box and no finish file.
        throw RunStop{};
    }
    // The box shows message and caption without trailing blanks, within their field widths.
    const std::string_view shown_message = fixed::trimmed(message.substr(0, 240));
    const std::string_view shown_caption = fixed::trimmed(caption.substr(0, 80));
    const platform::Answer pressed = dialogs_.message_box(shown_message, shown_caption, info->style);
    // Every answer is six characters, blank-padded, such as "YES   ".
    answer = answer_text(pressed);

    if (keyword == "ERROR") {
        window_.write_line("");
        window_.write_line(free_form(message));
        if (finish_name_ != "NOFILE") {
            // The finish file holds a six-character tag, "ERROR " or "END   ", followed by the
            // message.
            write_finish_file("ERROR ", message);
            window_.write_line(free_form(message));
        }
    } else if (keyword == "END") {
        window_.write_line("");
        window_.write_line(free_form(message));
        if (finish_name_ != "NOFILE") write_finish_file("END   ", message);
    }
}

void MessageBox::fail(std::string_view message, std::string_view caption) {
    std::string answer;
    MESS_BOX(message, caption, "ERROR", answer);
    throw RunStop{};
}

void MessageBox::fail(const SearchError& error) {
    for (const std::string& line : error.window_lines) window_.write_line(line);
    // A boxed error ends here, since fail throws; the two lines below run only for an error
    // without a box.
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
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out << prefix << message << platform::text_line_end();
        out.close();
    }
    // Checked after close so that a failed write is caught as well as a failed open; the failure
    // is only reported on stderr, and nothing is thrown here.
    if (!out) std::cerr << "cannot write the finish file " << path << std::endl;
}
