#pragma once
// The system services of the emulated machine, from machine.ini (platform/machine.h). A drive
// letter that [Drives] lists has its listed kind whether or not its folder exists; one that is not
// listed is a fixed disk when its folder exists and has no root folder otherwise. A notready drive
// is reported as removable and its size cannot be read; neither can the size of a drive without
// a root folder. Profile folders are "Documents and Settings\<name>\", "Users\<name>\" and
// "<Windows folder>\Profiles\<name>\" on any drive.
#include <string>

#include "platform/emulated/machine.h"
#include "platform/windows_system.h"

namespace platform {

class EmulatedSystem final : public WindowsSystem {
public:
    EmulatedSystem(std::string machine, MachineConfig config);

    std::string windows_folder() const override;
    std::optional<std::string> user_name() const override;
    WindowsVersion version() const override;
    int drive_type(std::string_view root) const override;
    bool drive_size_readable(std::string_view root) const override;
    bool is_user_profile_folder(std::string_view folder) const override;
    bool set_critical_errors_shown(bool shown) override;

private:
    std::string machine_;
    MachineConfig config_;
    bool critical_errors_shown_ = true;
};

// The name the process runs under; none when it cannot be found.
std::optional<std::string> login_name();

}  // namespace platform
