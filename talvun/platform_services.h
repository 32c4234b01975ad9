#pragma once
// The platform services every routine of the uninstaller uses, bound once for the process: by
// the program's entry to the emulated (or a native) machine, or by a test to its own doubles.
#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/shell_links.h"
#include "platform/windows_files.h"
#include "platform/windows_system.h"

namespace talvun {

struct PlatformServices {
    platform::WindowsFiles* files = nullptr;
    platform::Registry* registry = nullptr;
    platform::WindowsSystem* system = nullptr;
    platform::Dialogs* dialogs = nullptr;
    platform::ShellLinks* shell_links = nullptr;
};

// Binds the services; every pointer must stay valid until the next binding.
void BindPlatform(const PlatformServices& services);

// Each throws std::logic_error when nothing was bound.
platform::WindowsFiles& MachineFiles();
platform::Registry& MachineRegistry();
platform::WindowsSystem& MachineSystem();
platform::Dialogs& MachineDialogs();
platform::ShellLinks& MachineShellLinks();

// Binds services for the lifetime of a scope and restores the previous binding (tests).
class ScopedPlatform {
public:
    explicit ScopedPlatform(const PlatformServices& services);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    PlatformServices previous_;
};

}  // namespace talvun
