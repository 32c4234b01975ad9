#include "platform/emulated/emulated_system.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {
namespace {

int type_of(DriveMedium medium) {
    switch (medium) {
        case DriveMedium::Fixed: return drive_type::kFixed;
        case DriveMedium::Removable: return drive_type::kRemovable;
        case DriveMedium::Remote: return drive_type::kRemote;
        case DriveMedium::CdRom: return drive_type::kCdRom;
        case DriveMedium::RamDisk: return drive_type::kRamDisk;
        case DriveMedium::Unknown: return drive_type::kUnknown;
        case DriveMedium::NotReady: return drive_type::kRemovable;
    }
    return drive_type::kUnknown;
}

// The drive letter of a root "X:\" (or "X:"); 0 for anything else.
char root_letter(std::string_view root) {
    if (root.size() < 2 || root[1] != ':' || !std::isalpha(static_cast<unsigned char>(root[0]))) return 0;
    if (root.size() > 3 || (root.size() == 3 && root[2] != '\\')) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(root[0])));
}

}  // namespace

std::optional<std::string> login_name() {
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return std::string(found->pw_name);
    if (const char* user = std::getenv("USER"); user && *user) return std::string(user);
    return std::nullopt;
}

EmulatedSystem::EmulatedSystem(std::string machine, MachineConfig config)
    : machine_(std::move(machine)), config_(std::move(config)) {}

std::string EmulatedSystem::windows_folder() const { return config_.windows_folder; }

std::optional<std::string> EmulatedSystem::user_name() const {
    if (config_.user_name) return config_.user_name;
    return login_name();
}

WindowsVersion EmulatedSystem::version() const { return config_.version; }

int EmulatedSystem::drive_type(std::string_view root) const {
    const char letter = root_letter(root);
    if (letter == 0) return drive_type::kNoRootFolder;
    if (const auto listed = config_.drives.find(letter); listed != config_.drives.end()) return type_of(listed->second);
    std::error_code error;
    return std::filesystem::is_directory(drive_folder(machine_, letter), error) ? drive_type::kFixed
                                                                               : drive_type::kNoRootFolder;
}

bool EmulatedSystem::drive_size_readable(std::string_view root) const {
    const char letter = root_letter(root);
    if (letter == 0) return false;
    if (const auto listed = config_.drives.find(letter); listed != config_.drives.end())
        return listed->second != DriveMedium::NotReady;
    std::error_code error;
    return std::filesystem::is_directory(drive_folder(machine_, letter), error);
}

bool EmulatedSystem::set_critical_errors_shown(bool shown) {
    const bool previous = critical_errors_shown_;
    critical_errors_shown_ = shown;
    return previous;
}

}  // namespace platform
