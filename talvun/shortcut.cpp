#include <exception>

#include "platform/emulated/shell_link.h"
#include "talvun/legacy_migration.h"
#include "talvun/platform_services.h"

namespace talvun {

bool CreateShortcut(const std::string& target, const std::string& link, const std::string& description) {
    try {
        return MachineFiles().write_file(link, platform::encode_shell_link(target, description));
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace talvun
