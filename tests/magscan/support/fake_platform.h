#pragma once
// Test doubles of the platform's text window and message boxes: they record what a run shows.
#include <deque>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/text_window.h"

class FakeWindow : public platform::TextWindow {
public:
    void open(std::string_view caption) override { caption_ = caption; }
    void set_about_text(std::string_view text) override { about_ = text; }
    void write_line(std::string_view line) override {
        pending_.append(line);
        lines.push_back(pending_);
        pending_.clear();
    }
    void write(std::string_view text) override { pending_.append(text); }
    std::string read_line() override {
        if (typed.empty()) return {};
        std::string line = typed.front();
        typed.pop_front();
        return line;
    }

    std::vector<std::string> lines;  // every finished line, a prompt joined to the line after it
    std::deque<std::string> typed;   // what read_line returns, in order
    const std::string& caption() const { return caption_; }
    const std::string& about() const { return about_; }

private:
    std::string caption_;
    std::string about_;
    std::string pending_;
};

class FakeDialogs : public platform::Dialogs {
public:
    struct Box {
        std::string text;
        std::string caption;
        platform::BoxStyle style;
    };

    platform::Answer message_box(std::string_view text, std::string_view caption,
                                 const platform::BoxStyle& style) override {
        boxes.push_back({std::string(text), std::string(caption), style});
        if (answers.empty()) return platform::Answer::Ok;
        const platform::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<Box> boxes;
    std::deque<platform::Answer> answers;  // answers to give, in order; OK when used up
};
