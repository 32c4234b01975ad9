#pragma once
// The three outputs a search reports to: its text window and its two search lists, the complete
// list (.lsl) and the concise list (.lss).
#include <string_view>

#include "magscan/format/text_files.h"
#include "platform/text_window.h"

struct SearchOutputs {
    platform::TextWindow& window;
    TextOutput& concise_list;
    TextOutput& complete_list;

    // A line to the window and both lists.
    void report(std::string_view line) const {
        window.write_line(line);
        concise_list.line(line);
        complete_list.line(line);
    }
};
