#pragma once
// The window of an unattended run (see window_view.h): the list box's lines and changed captions
// on standard output, everything else on standard error, actions from TALVEN_ANSWERS.
#include <memory>

#include "platform/window_view.h"

namespace platform {

std::unique_ptr<WindowView> stream_window_view(ScreenSize screen);

}  // namespace platform
