#pragma once
// The machine a Windows program runs on, the MachineServices of a Windows build: its files,
// system services, registry and shortcuts, reached through the platform's own calls.
#include "platform/machine_services.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_shell_links.h"
#include "platform/win32/win32_system.h"

namespace platform {

class NativeMachine final : public MachineServices {
public:
    WindowsFiles& files() override { return files_; }
    WindowsSystem& system() override { return system_; }
    Registry& registry() override { return registry_; }
    ShellLinks& shell_links() override { return shell_links_; }

private:
    Win32Files files_;
    Win32System system_;
    Win32Registry registry_;
    Win32ShellLinks shell_links_;
};

}  // namespace platform
