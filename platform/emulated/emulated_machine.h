#pragma once
// The emulated Windows machine as a whole, the MachineServices of a Linux build: its files, system
// services, shortcuts and registry, opened from a machine folder (platform/emulated/machine.h). The
// registry is read from <machine>/registry.reg when the machine is opened (a missing file is an
// empty registry) and written back whole, in the form the file was read in (a new file in the
// registry editor's own form), after every change that alters it.
#include <memory>
#include <string>

#include "platform/emulated/emulated_files.h"
#include "platform/emulated/emulated_shell_links.h"
#include "platform/emulated/emulated_system.h"
#include "platform/emulated/registry_tree.h"
#include "platform/machine_services.h"

namespace platform {

class EmulatedMachine final : public MachineServices {
public:
    // Throws MachineError, naming the file and the line at fault, when registry.reg exists but
    // cannot be read or parsed.
    explicit EmulatedMachine(const std::string& root);

    WindowsFiles& files() override { return files_; }
    WindowsSystem& system() override { return system_; }
    Registry& registry() override { return *registry_; }
    ShellLinks& shell_links() override { return shell_links_; }
    const std::string& root() const { return root_; }

private:
    std::string root_;
    MachineConfig config_;
    EmulatedFiles files_;
    EmulatedSystem system_;
    EmulatedShellLinks shell_links_{files_, system_};
    std::unique_ptr<MemoryRegistry> registry_;
};

// The native path of a machine's registry file.
std::string registry_file_path(const std::string& root);

}  // namespace platform
