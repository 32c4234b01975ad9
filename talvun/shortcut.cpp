/*
 * Creates a shortcut through the machine's shell-link service, which takes the link path before
 * the target, and turns any exception into false.
 */
#include <exception>

#include "talvun/legacy_migration.h"
#include "talvun/platform_services.h"

namespace talvun {

bool CreateShortcut(const std::string& target, const std::string& link, const std::string& description) {
    try {
        return MachineShellLinks().create_shortcut(link, target, description);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace talvun
