/*
 * Answers system questions for the emulated machine from its config: the Windows folder, the
 * version, the user name, and each drive's type and readiness. Drives listed in the config report
 * their medium. Other letters count as fixed when a drive folder exists, else as having no root
 * folder. Profile folders are recognised by comparing path levels as Windows compares names, and
 * the critical-errors flag is kept only in memory.
 */
#include "platform/emulated/emulated_system.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/text_case.h"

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
        // A notready drive still reports as removable; drive_size_readable reports its readiness
        // separately.
        case DriveMedium::NotReady: return drive_type::kRemovable;
    }
    return drive_type::kUnknown;
}

// The drive letter of a root "X:\" (or "X:"); 0 for anything else.
char root_letter(std::string_view root) {
    // Accepts "c:" or "C:\" and upper-cases the letter; "C:\x" and "CD:" give 0.
    if (root.size() < 2 || root[1] != ':' || !std::isalpha(static_cast<unsigned char>(root[0]))) return 0;
    if (root.size() > 3 || (root.size() == 3 && root[2] != '\\')) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(root[0])));
}

// A level as Windows compares names: trailing dots and blanks dropped, letters in one case.
std::string comparable_level(std::string_view level) {
    while (!level.empty() && (level.back() == '.' || level.back() == ' ')) level.remove_suffix(1);
    return lower_case(level);
}

std::vector<std::string> comparable_levels(const std::vector<std::string>& levels) {
    std::vector<std::string> comparable;
    for (const auto& level : levels) comparable.push_back(comparable_level(level));
    return comparable;
}

}  // namespace

std::optional<std::string> login_name() {
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    // The password entry of the effective user comes first. USER is used only when that lookup
    // fails, including when the entry does not fit the 4096-byte buffer.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return std::string(found->pw_name);
    if (const char* user = std::getenv("USER"); user && *user) return std::string(user);
    return std::nullopt;
}

EmulatedSystem::EmulatedSystem(std::string machine, MachineConfig config)
    : machine_(std::move(machine)), config_(std::move(config)) {}

std::string EmulatedSystem::windows_folder() const { return config_.windows_folder; }

std::optional<std::string> EmulatedSystem::user_name() const {
    // A user name set in the config overrides the login name.
    if (config_.user_name) return config_.user_name;
    return login_name();
}

WindowsVersion EmulatedSystem::version() const { return config_.version; }

int EmulatedSystem::drive_type(std::string_view root) const {
    const char letter = root_letter(root);
    // A malformed root reports kNoRootFolder.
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

bool EmulatedSystem::is_user_profile_folder(std::string_view folder) const {
    const WindowsPathParts parts = split_windows_path(folder);
    if (parts.kind != WindowsPathParts::Kind::Drive || parts.levels.empty()) return false;
    std::vector<std::string> levels = comparable_levels(parts.levels);
    // A last level made only of dots and blanks becomes empty and names no user.
    if (levels.back().empty()) return false;
    levels.pop_back();  // the user's name
    // The parent must be Documents and Settings or Users on any drive, or the Windows folder's
    // Profiles. The drive letter is never compared, and "C:\USERS\name." matches through the
    // comparison rules.
    if (levels == std::vector<std::string>{"documents and settings"} || levels == std::vector<std::string>{"users"})
        return true;
    std::vector<std::string> profiles = comparable_levels(split_windows_path(config_.windows_folder).levels);
    profiles.push_back("profiles");
    return levels == profiles;
}

bool EmulatedSystem::set_critical_errors_shown(bool shown) {
    const bool previous = critical_errors_shown_;
    critical_errors_shown_ = shown;
    // The previous setting is returned.
    return previous;
}

}  // namespace platform
