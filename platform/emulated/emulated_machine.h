#pragma once
// The emulated Windows machine as a whole: its files, system services, shortcuts and registry,
// opened from a machine folder (platform/machine.h). The registry is read from <machine>/registry.reg when the
// machine is opened (a missing file is an empty registry) and written back whole, in the form the
// file was read in (a new file in the registry editor's own form), after every change that alters it.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/emulated/emulated_files.h"
#include "platform/emulated/emulated_shell_links.h"
#include "platform/emulated/emulated_system.h"
#include "platform/emulated/registry_tree.h"

namespace platform {

// The machine cannot be opened; the message names the file and the line at fault.
class MachineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EmulatedMachine {
public:
    // Throws MachineError when registry.reg exists but cannot be read or parsed.
    explicit EmulatedMachine(const std::string& root);

    WindowsFiles& files() { return files_; }
    WindowsSystem& system() { return system_; }
    Registry& registry() { return *registry_; }
    ShellLinks& shell_links() { return shell_links_; }
    const std::string& root() const { return root_; }

private:
    std::string root_;
    MachineConfig config_;
    EmulatedFiles files_;
    EmulatedSystem system_;
    EmulatedShellLinks shell_links_{files_, system_};
    std::unique_ptr<MemoryRegistry> registry_;
};

// The machine folder: TALVEN_MACHINE, else $XDG_DATA_HOME/talven/machine
// (~/.local/share/talven/machine when that is unset).
std::string default_machine_root();

// The native path of a machine's registry file.
std::string registry_file_path(const std::string& root);

}  // namespace platform
