#include "platform/window_view.h"

namespace platform {

std::string shown_caption(std::string_view caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') shown.push_back('&'), ++i;
            continue;
        }
        shown.push_back(caption[i]);
    }
    return shown;
}

}  // namespace platform
