#include "platform/emulated/emulated_shell_links.h"

#include "platform/emulated/shell_link.h"

namespace platform {

bool EmulatedShellLinks::create(std::string_view link, std::string_view target, std::string_view description) {
    return files_.write_file(link, encode_shell_link(target, description));
}

}  // namespace platform
