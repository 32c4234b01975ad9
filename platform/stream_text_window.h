#pragma once
// The text window as a stream: each window line is one line on standard output, ended as this
// platform ends lines of text, and output without a line end stays on its line. In colour the
// lines are white on blue and the caption becomes the terminal's title. Typed lines come from
// standard input; when that is no terminal, the window shows what was typed and ends the line,
// as a console shows typed characters, so the transcript holds the prompt and the answer.
#include <string>
#include <string_view>

#include "platform/text_window.h"

namespace platform {

class StreamTextWindow final : public TextWindow {
public:
    explicit StreamTextWindow(bool colour) : colour_(colour) {}

    void open(std::string_view caption) override;
    void set_about_text(std::string_view text) override { about_ = text; }
    void write_line(std::string_view line) override;
    void write(std::string_view text) override;
    std::string read_line() override;

private:
    bool colour_;
    std::string about_;
};

}  // namespace platform
