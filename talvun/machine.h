#pragma once
// The services of the machine the uninstaller works on, as the program's entry hands them down:
// the machine's own, or layers over them that record or only foresee its changes.
#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/shell_links.h"
#include "platform/windows_files.h"
#include "platform/windows_system.h"

namespace talvun {

struct Machine {
    platform::WindowsFiles& files;
    platform::Registry& registry;
    platform::WindowsSystem& system;
    platform::ShellLinks& shell_links;
    platform::Dialogs& dialogs;
};

}  // namespace talvun
