#pragma once
// The real main window of the Windows build, whatever TALVEN_ANSWERS says (console_window_view()
// picks it when the run is not unattended).
#include <memory>

#include "platform/window_view.h"

namespace platform {

std::unique_ptr<WindowView> native_window_view();

}  // namespace platform
