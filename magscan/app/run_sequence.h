#pragma once
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/text_window.h"

// One whole search, from the banner to the final message box. Returns normally after the final
// message; every error path has written its finish file before it returns.
void RunSearch(const std::vector<std::string>& args, platform::TextWindow& window, platform::Dialogs& dialogs);
