#pragma once
// Message boxes for tests: every box is recorded, and Yes/No boxes are answered from a list
// (No when it is used up), as an unattended run answers them.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"

namespace test_support {

class RecordingDialogs final : public platform::Dialogs {
public:
    struct Box {
        std::string caption;
        std::string text;
        platform::Buttons buttons;
        platform::Icon icon;
    };

    platform::Answer message_box(std::string_view text, std::string_view caption,
                                 const platform::BoxStyle& style) override {
        boxes.push_back(Box{std::string(caption), std::string(text), style.buttons, style.icon});
        if (style.buttons == platform::Buttons::Ok) return platform::Answer::Ok;
        if (answers.empty()) return platform::Answer::No;
        const platform::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<Box> boxes;
    std::deque<platform::Answer> answers;
};

}  // namespace test_support
