/*
 * Finds the suite's settings file by trying candidate paths in order. It keeps the accepted file
 * and the install scope derived from its path in one process-wide DiscoveryState, and reads and
 * writes sections through it. FindSettingsFile must run before ReadIniSection or WriteIniInteger,
 * which give false while no settings object is held. Accepting a file also stamps it with the
 * local date and time, and legacy migration runs only when that write-back worked.
 */
#include "talvun/discovery.h"

#include <exception>

#include "platform/clock.h"
#include "talvun/legacy_migration.h"
#include "talvun/windows_info.h"

namespace talvun {
namespace {

constexpr char kFirstSearchedDrive = 'C';
constexpr char kLastSearchedDrive = 'Z';

void Stamp(DiscoveryState& state) {
    // A file that cannot be written back is still accepted; only SettingsWritable records the
    // failure, and it later decides whether migration runs.
    try {
        state.SettingsObject->WriteString("General", "DATETIME", platform::local_date_time_text());
        state.SettingsObject->UpdateFile();
        state.SettingsWritable = true;
    } catch (const std::exception&) {
        state.SettingsWritable = false;
    }
}

}  // namespace

DiscoveryState& Discovery() {
    static DiscoveryState state;
    return state;
}

void ResetDiscovery() { Discovery() = DiscoveryState{}; }

bool OpenSettingsFile(const std::string& path) {
    DiscoveryState& state = Discovery();
    // Cleared first, so a rejected candidate leaves no path behind.
    state.SettingsFilePath.clear();
    IniSettings candidate(path);
    // A candidate whose [General] VERSION reads empty is passed over, and the next one is tried.
    if (candidate.ReadString("General", "VERSION", "").empty()) return false;
    state.SettingsObject = std::move(candidate);
    state.SettingsFilePath = path;
    Stamp(state);
    return true;
}

std::vector<std::string> SettingsFileCandidates() {
    std::vector<std::string> candidates = {kSettingsFileName, WindowsFolder() + kSettingsFileName};
    for (char letter = kFirstSearchedDrive; letter <= kLastSearchedDrive; ++letter) {
        const std::string root{letter, ':', '\\'};
        // Only fixed drives are searched, so removable and network drives never add a candidate.
        if (DriveKind(root) == drive_kind::kFixed) candidates.push_back(root + "TALVEN\\" + kSettingsFileName);
    }
    return candidates;
}

bool FindSettingsFile(bool migrate) {
    DiscoveryState& state = Discovery();
    try {
        const std::string machine_wide_path = WindowsFolder() + kSettingsFileName;
        state.UserType = kUserTypeUser;
        bool found = false;
        for (const std::string& candidate : SettingsFileCandidates())
            if ((found = OpenSettingsFile(candidate))) break;
        if (!found) return false;
        // The scope comes from an exact string match with the Windows-folder candidate; the same
        // file reached under another spelling counts as per-user.
        const bool machine_wide = state.SettingsFilePath == machine_wide_path;
        state.UserType = machine_wide ? kUserTypeMachine : kUserTypeUser;
        state.InstallRoot = machine_wide ? platform::RegistryRoot::LocalMachine : platform::RegistryRoot::CurrentUser;
        if (migrate && state.SettingsWritable) MigrateLegacySettings();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ReadIniSection(const std::string& section, std::vector<std::string>& names, std::vector<std::string>& values) {
    names.clear();
    values.clear();
    try {
        const DiscoveryState& state = Discovery();
        if (!state.SettingsObject) return false;
        for (const std::string& line : state.SettingsObject->ReadSectionValues(section)) {
            const auto equals = line.find('=');
            // A line without "=" gives an empty name and the whole line as its value, which keeps
            // both lists the same length.
            names.push_back(equals == std::string::npos ? std::string() : line.substr(0, equals));
            values.push_back(equals == std::string::npos ? line : line.substr(equals + 1));
        }
        return !names.empty();
    } catch (const std::exception&) {
        return false;
    }
}

bool WriteIniInteger(const std::string& section, const std::string& key, int value) {
    try {
        DiscoveryState& state = Discovery();
        if (!state.SettingsObject) return false;
        state.SettingsObject->WriteString(section, key, std::to_string(value));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace talvun
