#include "platform/stream_text_window.h"
#include "platform/terminal.h"

namespace platform {

TextWindow& console_window() {
    static StreamTextWindow window(stdout_is_terminal());
    return window;
}

}  // namespace platform
