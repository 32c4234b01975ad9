/*
 * Writes window lines and text to standard output, in colour with white-on-blue and clear-to-end
 * codes, and reads typed lines from standard input. Each write is flushed so it shows before a
 * following read blocks.
 */
#include "platform/stream_text_window.h"

#include <iostream>

#include "platform/file_system.h"
#include "platform/terminal.h"

namespace platform {
namespace {

constexpr const char* kWhiteOnBlue = "\x1b[97;44m";
constexpr const char* kClearToEnd = "\x1b[K";
constexpr const char* kReset = "\x1b[0m";

}  // namespace

void StreamTextWindow::open(std::string_view caption) {
    if (!colour_) return;
    // Sets the terminal title, then clears the screen and moves the cursor home.
    std::cout << "\x1b]0;" << caption << '\x07' << kWhiteOnBlue << "\x1b[2J\x1b[H" << std::flush;
}

void StreamTextWindow::write_line(std::string_view line) {
    if (colour_)
        std::cout << kWhiteOnBlue << line << kClearToEnd << kReset << text_line_end();
    else
        std::cout << line << text_line_end();
    std::cout.flush();
}

void StreamTextWindow::write(std::string_view text) {
    if (colour_)
        std::cout << kWhiteOnBlue << text << kReset;
    else
        std::cout << text;
    std::cout.flush();
}

std::string StreamTextWindow::read_line() {
    std::string typed;
    // At end of input or on a read error an empty line is returned.
    if (!std::getline(std::cin, typed)) typed.clear();
    // Drops the CR of a CR LF line end.
    if (!typed.empty() && typed.back() == '\r') typed.pop_back();
    // A terminal's own echo already shows what was typed.
    if (!stdin_is_terminal()) write_line(typed);
    return typed;
}

}  // namespace platform
