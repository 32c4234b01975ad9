#pragma once
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/text_window.h"

// One whole search, from the banner to the final message box. Returns normally after the final
// message; every error path has written its finish file before it returns. The exit status: 0,
// or 2 when the finish file could not be written. `quiet` leaves out the progress of AREAS runs.
int RunSearch(const std::vector<std::string>& args, platform::TextWindow& window, platform::Dialogs& dialogs,
              bool quiet = false);
