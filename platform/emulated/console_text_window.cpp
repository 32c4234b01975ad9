#include "platform/text_window.h"

#include <iostream>

#include "platform/terminal.h"

namespace platform {
namespace {

constexpr const char* kWhiteOnBlue = "\x1b[97;44m";
constexpr const char* kClearToEnd = "\x1b[K";
constexpr const char* kReset = "\x1b[0m";

class ConsoleWindow final : public TextWindow {
public:
    ConsoleWindow() : colour_(stdout_is_terminal()) {}

    void open(std::string_view caption) override {
        if (!colour_) return;
        std::cout << "\x1b]0;" << caption << '\x07' << kWhiteOnBlue << "\x1b[2J\x1b[H" << std::flush;
    }
    void set_about_text(std::string_view text) override { about_ = text; }
    void write_line(std::string_view line) override {
        if (colour_)
            std::cout << kWhiteOnBlue << line << kClearToEnd << kReset << '\n';
        else
            std::cout << line << '\n';
        std::cout.flush();
    }
    void write(std::string_view text) override {
        if (colour_)
            std::cout << kWhiteOnBlue << text << kReset;
        else
            std::cout << text;
        std::cout.flush();
    }
    std::string read_line() override {
        std::string typed;
        if (!std::getline(std::cin, typed)) typed.clear();
        if (!typed.empty() && typed.back() == '\r') typed.pop_back();
        // A console shows what was typed; a terminal's own echo already did.
        if (!stdin_is_terminal()) write_line(typed);
        return typed;
    }

private:
    bool colour_;
    std::string about_;
};

}  // namespace

TextWindow& console_window() {
    static ConsoleWindow window;
    return window;
}

}  // namespace platform
