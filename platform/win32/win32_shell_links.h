#pragma once
// Shortcuts on Windows, made by the shell's link object and saved as link files.
#include "platform/shell_links.h"

namespace platform {

class Win32ShellLinks final : public ShellLinks {
public:
    bool create_shortcut(std::string_view link, std::string_view target, std::string_view description) override;
};

}  // namespace platform
