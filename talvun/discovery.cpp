#include "talvun/discovery.h"

#include <exception>

#include "platform/clock.h"
#include "talvun/legacy_migration.h"
#include "talvun/my_exception.h"
#include "talvun/texts.h"
#include "talvun/uninstall_context.h"
#include "talvun/windows_info.h"

namespace talvun {
namespace {

constexpr char kFirstSearchedDrive = 'C';
constexpr char kLastSearchedDrive = 'Z';

void Stamp(DiscoveryState& state) {
    try {
        state.SettingsObject->write_string(kGeneralSection, kDateTimeKey, platform::local_date_time_text());
        state.SettingsObject->update_file();
        state.SettingsWritable = true;
    } catch (const std::exception&) {
        state.SettingsWritable = false;
    }
}

}  // namespace

IniSettings& LoadedSettings(DiscoveryState& state) {
    if (!state.SettingsObject) throw MyException("TALVEN Initialization File not loaded");
    return *state.SettingsObject;
}

bool OpenSettingsFile(DiscoveryState& state, platform::WindowsFiles& files, const std::string& path) {
    state.SettingsFilePath.clear();
    IniSettings candidate(files, path);
    if (candidate.read_string(kGeneralSection, kVersionKey, "").empty()) return false;
    state.SettingsObject = std::move(candidate);
    state.SettingsFilePath = path;
    Stamp(state);
    return true;
}

std::vector<std::string> SettingsFileCandidates(platform::WindowsSystem& system) {
    const std::string name(kSettingsFileName);
    std::vector<std::string> candidates = {name, WindowsFolder(system) + name};
    for (char letter = kFirstSearchedDrive; letter <= kLastSearchedDrive; ++letter) {
        const std::string root{letter, ':', '\\'};
        if (DriveKind(system, root) == DriveClass::Fixed) candidates.push_back(root + "TALVEN\\" + name);
    }
    return candidates;
}

bool FindSettingsFile(UninstallContext& context, bool migrate) {
    DiscoveryState& state = context.discovery;
    try {
        const std::string machine_wide_path = WindowsFolder(context.machine.system) + std::string(kSettingsFileName);
        state.UserType = UserKind::User;
        bool found = false;
        for (const std::string& candidate : SettingsFileCandidates(context.machine.system))
            if ((found = OpenSettingsFile(state, context.machine.files, candidate))) break;
        if (!found) return false;
        const bool machine_wide = state.SettingsFilePath == machine_wide_path;
        state.UserType = machine_wide ? UserKind::PowerUserOrAdministrator : UserKind::User;
        state.InstallRoot = machine_wide ? platform::RegistryRoot::LocalMachine : platform::RegistryRoot::CurrentUser;
        if (migrate && state.SettingsWritable) MigrateLegacySettings(context);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ReadIniSection(const DiscoveryState& state, std::string_view section, std::vector<std::string>& names,
                    std::vector<std::string>& values) {
    names.clear();
    values.clear();
    try {
        if (!state.SettingsObject) return false;
        for (const std::string& line : state.SettingsObject->read_section_values(section)) {
            const auto equals = line.find('=');
            names.push_back(equals == std::string::npos ? std::string() : line.substr(0, equals));
            values.push_back(equals == std::string::npos ? line : line.substr(equals + 1));
        }
        return !names.empty();
    } catch (const std::exception&) {
        return false;
    }
}

bool WriteIniInteger(DiscoveryState& state, std::string_view section, std::string_view key, int value) {
    try {
        if (!state.SettingsObject) return false;
        state.SettingsObject->write_string(section, key, std::to_string(value));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace talvun
