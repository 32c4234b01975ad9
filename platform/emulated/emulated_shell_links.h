#pragma once
// Shortcuts on the emulated machine: link files in the public binary layout, written through the
// machine's files.
#include "platform/shell_links.h"
#include "platform/windows_files.h"

namespace platform {

class EmulatedShellLinks final : public ShellLinks {
public:
    explicit EmulatedShellLinks(WindowsFiles& files) : files_(files) {}
    bool create(std::string_view link, std::string_view target, std::string_view description) override;

private:
    WindowsFiles& files_;
};

}  // namespace platform
