/*
 * Keeps one process-wide set of service pointers that the Machine accessors read, and lets a scope
 * swap in its own set and put the old one back.
 */
#include "talvun/platform_services.h"

#include <stdexcept>

namespace talvun {
namespace {

// A function-local static, so the set starts all null and exists on first use, whatever the order
// of static initialisation.
PlatformServices& bound() {
    static PlatformServices services;
    return services;
}

template <typename Service>
Service& require(Service* service, const char* what) {
    // A null pointer means that service was never bound; the message names it, such as "no
    // platform registry bound".
    if (!service) throw std::logic_error(std::string("no platform ") + what + " bound");
    return *service;
}

}  // namespace

void BindPlatform(const PlatformServices& services) { bound() = services; }

platform::WindowsFiles& MachineFiles() { return require(bound().files, "files"); }
platform::Registry& MachineRegistry() { return require(bound().registry, "registry"); }
platform::WindowsSystem& MachineSystem() { return require(bound().system, "system"); }
platform::Dialogs& MachineDialogs() { return require(bound().dialogs, "dialogs"); }
platform::ShellLinks& MachineShellLinks() { return require(bound().shell_links, "shell links"); }

// The previous set is copied before the new one is bound, so nested scopes restore in reverse
// order as they end.
ScopedPlatform::ScopedPlatform(const PlatformServices& services) : previous_(bound()) { BindPlatform(services); }
ScopedPlatform::~ScopedPlatform() { BindPlatform(previous_); }

}  // namespace talvun
