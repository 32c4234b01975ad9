#pragma once
// WindowsSystem on the real platform: the Windows folder, the logged-on user and the version
// record as the platform reports them, drive types and sizes, and the process's error mode.
#include "platform/windows_system.h"

namespace platform {

class Win32System final : public WindowsSystem {
public:
    std::string windows_folder() const override;
    std::optional<std::string> user_name() const override;
    WindowsVersion version() const override;
    int drive_type(std::string_view root) const override;
    bool drive_size_readable(std::string_view root) const override;
    bool set_critical_errors_shown(bool shown) override;
};

}  // namespace platform
