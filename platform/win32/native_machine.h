#pragma once
// The machine a Windows program runs on, with the services the emulated machine offers
// (platform/emulated/emulated_machine.h): its files, system services, registry and shortcuts.
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_shell_links.h"
#include "platform/win32/win32_system.h"

namespace platform {

class NativeMachine {
public:
    WindowsFiles& files() { return files_; }
    WindowsSystem& system() { return system_; }
    Registry& registry() { return registry_; }
    ShellLinks& shell_links() { return shell_links_; }

private:
    Win32Files files_;
    Win32System system_;
    Win32Registry registry_;
    Win32ShellLinks shell_links_;
};

}  // namespace platform
