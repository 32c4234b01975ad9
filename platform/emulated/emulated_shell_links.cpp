/*
 * Creates shortcut files. The target's drive root decides the drive type recorded in the link, and
 * a target without a drive root records kUnknown. The link is written through the machine's files,
 * so a cdrom or notready drive refuses it.
 */
#include "platform/emulated/emulated_shell_links.h"

#include <cctype>
#include <string>

#include "platform/emulated/shell_link.h"

namespace platform {
namespace {

// The root of a drive path ("C:\"), empty for any other path.
std::string drive_root(std::string_view path) {
    if (path.size() < 3 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' || path[2] != '\\')
        return {};
    return std::string(path.substr(0, 3));
}

}  // namespace

bool EmulatedShellLinks::create_shortcut(std::string_view link, std::string_view target, std::string_view description) {
    const std::string root = drive_root(target);
    const int type = root.empty() ? drive_type::kUnknown : system_.drive_type(root);
    return files_.write_file(link, encode_shell_link(target, description, static_cast<std::uint32_t>(type)));
}

}  // namespace platform
