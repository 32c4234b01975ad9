#pragma once
// Windows system services the uninstaller asks for: the Windows folder, the logged-on user, the
// version record, drive types and sizes, and the critical-error mode. The emulated machine
// implements it in platform/emulated/emulated_system.h; a native backend calls the platform's API.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class PlatformFamily { Win32s, Windows95, NT };

struct WindowsVersion {
    PlatformFamily family = PlatformFamily::NT;
    int major = 5;
    int minor = 1;
};

// Drive types as the platform numbers them.
namespace drive_type {
inline constexpr int kUnknown = 0;
inline constexpr int kNoRootFolder = 1;
inline constexpr int kRemovable = 2;
inline constexpr int kFixed = 3;
inline constexpr int kRemote = 4;
inline constexpr int kCdRom = 5;
inline constexpr int kRamDisk = 6;
}  // namespace drive_type

class WindowsSystem {
public:
    virtual ~WindowsSystem() = default;

    // The Windows folder as the platform reports it (with or without a final backslash).
    virtual std::string windows_folder() const = 0;
    // The logged-on user's name; none when the platform cannot tell.
    virtual std::optional<std::string> user_name() const = 0;
    virtual WindowsVersion version() const = 0;
    // The drive type of a root folder ("C:\"), 0 to 6.
    virtual int drive_type(std::string_view root) const = 0;
    // True when the total size of the drive of a root folder can be read (a medium is present).
    virtual bool drive_size_readable(std::string_view root) const = 0;
    // True when the folder is a user's profile folder (the folder that holds the user's Desktop
    // and documents), whoever the user; false for any folder below or above one.
    virtual bool is_user_profile_folder(std::string_view folder) const = 0;
    // Switches the platform's critical-error dialogs (such as "insert a disk") off or on;
    // returns the previous setting.
    virtual bool set_critical_errors_shown(bool shown) = 0;
};

// Keeps the critical-error dialogs off for its lifetime and restores the previous setting.
class CriticalErrorsOff {
public:
    explicit CriticalErrorsOff(WindowsSystem& system) : system_(system), previous_(system.set_critical_errors_shown(false)) {}
    ~CriticalErrorsOff() { system_.set_critical_errors_shown(previous_); }
    CriticalErrorsOff(const CriticalErrorsOff&) = delete;
    CriticalErrorsOff& operator=(const CriticalErrorsOff&) = delete;

private:
    WindowsSystem& system_;
    bool previous_;
};

}  // namespace platform
