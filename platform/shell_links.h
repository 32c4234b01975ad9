#pragma once
// Shortcut files ("shell links"): a link file that opens a target and carries a description, as
// the Start menu's program groups hold them. The emulated machine writes the link file's bytes
// itself (platform/emulated/shell_link.h); the Windows backend asks the shell's link object.
#include <string_view>

namespace platform {

class ShellLinks {
public:
    virtual ~ShellLinks() = default;
    // Creates or replaces the link file `link` (a Windows path) that opens `target`; false when
    // the link cannot be written.
    virtual bool create(std::string_view link, std::string_view target, std::string_view description) = 0;
};

}  // namespace platform
