/*
 * Helpers shared by the window views: finding a button of the content by its id, and turning a
 * caption into the text a view shows.
 */
#include "platform/window_view.h"

namespace platform {

ButtonFace* find_button(std::vector<ButtonFace>& buttons, std::string_view id) {
    for (auto& button : buttons)
        if (button.id == id) return &button;
    return nullptr;
}

std::string shown_caption(std::string_view caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // A lone '&' is dropped and "&&" keeps one: "Save && &Exit" gives "Save & Exit", and a
            // final single '&' disappears.
            if (i + 1 < caption.size() && caption[i + 1] == '&') shown.push_back('&'), ++i;
            continue;
        }
        shown.push_back(caption[i]);
    }
    return shown;
}

}  // namespace platform
