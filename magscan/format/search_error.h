#pragma once
// The one error type of the search's readers and parsers. It says what ended the run, as the
// error box shows it; only the application shows it, writes the finish file and stops the run.
#include <exception>
#include <string>
#include <utility>
#include <vector>

struct SearchError : std::exception {
    SearchError(std::string message_text, std::string caption_text)
        : message(std::move(message_text)), caption(std::move(caption_text)) {}

    // An error that the window alone reports: its free-form line and the finish file, no box.
    static SearchError WithoutBox(std::string message_text) {
        SearchError error(std::move(message_text), {});
        error.boxed = false;
        return error;
    }

    const char* what() const noexcept override { return message.c_str(); }

    std::string message;
    std::string caption;
    // Lines the window shows before the box.
    std::vector<std::string> window_lines;
    bool boxed = true;
};
