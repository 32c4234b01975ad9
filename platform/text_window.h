#pragma once
// The program's single text window. On Linux it is standard output: one line per window line,
// white on blue with the caption as terminal title when standard output is a terminal.
#include <string>
#include <string_view>

namespace platform {

class TextWindow {
public:
    virtual ~TextWindow() = default;
    // Shows the window with its caption; later output and input go to it.
    virtual void open(std::string_view caption) = 0;
    virtual void set_about_text(std::string_view text) = 0;
    virtual void write_line(std::string_view line) = 0;
    // Output without a line end (a prompt).
    virtual void write(std::string_view text) = 0;
    // One typed line; the end of input reads as an empty line.
    virtual std::string read_line() = 0;
};

// The window of this process, bound to the standard streams.
TextWindow& console_window();

// The lines of magscan's --help that say where its window text and message boxes go on this
// platform, and the environment it reads.
std::string window_help();

}  // namespace platform
