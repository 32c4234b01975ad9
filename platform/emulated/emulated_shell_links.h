#pragma once
// Shortcuts of the emulated machine: link files in the public layout (shell_link.h), written
// through the machine's files, with the drive type of the target's drive as the machine reports it.
#include "platform/shell_links.h"
#include "platform/windows_files.h"
#include "platform/windows_system.h"

namespace platform {

class EmulatedShellLinks final : public ShellLinks {
public:
    EmulatedShellLinks(WindowsFiles& files, const WindowsSystem& system) : files_(files), system_(system) {}
    bool create_shortcut(std::string_view link, std::string_view target, std::string_view description) override;

private:
    WindowsFiles& files_;
    const WindowsSystem& system_;
};

}  // namespace platform
