#pragma once
// The machine a Windows program runs on, with the same three services the emulated machine
// offers (platform/emulated/emulated_machine.h): its files, system services and registry.
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_system.h"

namespace platform {

class NativeMachine {
public:
    WindowsFiles& files() { return files_; }
    WindowsSystem& system() { return system_; }
    Registry& registry() { return registry_; }

private:
    Win32Files files_;
    Win32System system_;
    Win32Registry registry_;
};

}  // namespace platform
