#pragma once
// Start-menu shortcuts, as the shell's link object makes them: a shortcut file that points at a
// target and carries a description. The emulated machine writes the link file itself
// (platform/emulated/emulated_shell_links.h); a native backend uses the shell's link object.
#include <string_view>

namespace platform {

class ShellLinks {
public:
    virtual ~ShellLinks() = default;
    // Saves the shortcut file `link` pointing at `target`, with `description` as its comment;
    // false when it cannot be saved. No arguments, working folder or icon are set.
    virtual bool create_shortcut(std::string_view link, std::string_view target, std::string_view description) = 0;
};

}  // namespace platform
