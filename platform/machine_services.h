#pragma once
// The machine this process runs on: its files, system services, registry and shortcuts, opened by
// the backend the program is built with (the emulated machine in a folder on Linux, the computer
// itself on Windows), so that a program reaches its machine without naming a backend. The
// process's dialogs are console_dialogs() and unattended_dialogs() of platform/message_box.h:
// they need no machine, so a machine that cannot be opened can still be reported in one.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/registry.h"
#include "platform/shell_links.h"
#include "platform/windows_files.h"
#include "platform/windows_system.h"

namespace platform {

// The machine cannot be opened; the message names what could not be read and where.
class MachineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MachineServices {
public:
    virtual ~MachineServices() = default;
    virtual WindowsFiles& files() = 0;
    virtual WindowsSystem& system() = 0;
    virtual Registry& registry() = 0;
    virtual ShellLinks& shell_links() = 0;
};

// Where this process finds its machine, as a user would look for it: on Linux the emulated
// machine's folder (TALVEN_MACHINE, else $XDG_DATA_HOME/talven/machine or
// ~/.local/share/talven/machine), on Windows the computer's name.
std::string machine_location();

// The lines of a program's --help that tell what chooses this machine: on Linux the TALVEN_MACHINE
// variable and its default; nothing on Windows, where the machine is the computer itself.
std::string machine_help();

// Opens the machine at machine_location(); throws MachineError when it cannot be opened. Each
// backend defines this once: it is the one place that picks the backend's services.
std::unique_ptr<MachineServices> open_machine();

}  // namespace platform
