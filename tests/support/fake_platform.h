/*
 * FakeWindow and FakeDialogs implement platform::TextWindow and platform::Dialogs in memory.
 * Output lands in public vectors a test inspects afterwards, and input is taken from deques the
 * test fills beforehand, each entry used once, in order.
 */
#pragma once
// Stand-ins for the text window and the message boxes that record what the program shows.
#include <deque>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/text_window.h"

namespace testing_support {

class FakeWindow final : public platform::TextWindow {
public:
    void open(std::string_view caption) override { caption_ = caption; }
    void set_about_text(std::string_view text) override { about_ = text; }
    // Text from earlier write calls starts the line, so write("a") then write_line("b") records
    // the single line "ab".
    void write_line(std::string_view line) override {
        pending_.append(line);
        lines.push_back(pending_);
        pending_.clear();
    }
    void write(std::string_view text) override { pending_.append(text); }
    std::string read_line() override {
        // Once no typed line is left, an empty string is returned.
        if (typed.empty()) return {};
        std::string line = typed.front();
        typed.pop_front();
        return line;
    }

    std::vector<std::string> lines;
    std::deque<std::string> typed;
    const std::string& caption() const { return caption_; }
    const std::string& about() const { return about_; }

private:
    // pending_ holds text written since the last write_line. It reaches lines only when a
    // write_line ends it.
    std::string caption_, about_, pending_;
};

struct ShownBox {
    std::string text;
    std::string caption;
    platform::BoxStyle style;
};

class FakeDialogs final : public platform::Dialogs {
public:
    platform::Answer message_box(std::string_view text, std::string_view caption,
                                 const platform::BoxStyle& style) override {
        shown.push_back({std::string(text), std::string(caption), style});
        // With no answer queued, Ok is returned, so a test that does not care about answers needs
        // to queue none.
        if (answers.empty()) return platform::Answer::Ok;
        const platform::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<ShownBox> shown;
    std::deque<platform::Answer> answers;
};

}  // namespace testing_support
