#pragma once
// Installation discovery: finding, opening and stamping the suite's settings file, and the
// per-user or machine-wide decision that follows from where it was found.
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "talvun/machine.h"
#include "talvun/program_groups.h"
#include "talvun/settings_object.h"

namespace talvun {

struct UninstallContext;

// What discovery found, kept for the whole process.
struct DiscoveryState {
    std::string SettingsFilePath;               // the accepted file's path exactly as it was tried
    std::optional<IniSettings> SettingsObject;  // present once a file was accepted
    bool SettingsWritable = false;              // the stamp could be written back
    UserKind UserType = UserKind::User;
    platform::RegistryRoot InstallRoot = platform::RegistryRoot::CurrentUser;
};

// The settings object; throws MyException when no settings file has been accepted.
IniSettings& LoadedSettings(DiscoveryState& state);

// The settings files discovery tries, in order: the bare name (in the current folder), the one in
// the Windows folder, then X:\TALVEN\talven_.ini on each fixed drive from C to Z.
std::vector<std::string> SettingsFileCandidates(platform::WindowsSystem& system);
// Tries the candidates in order; decides UserType and InstallRoot from the accepted path and,
// when `migrate` is true and the file is writable, runs MigrateLegacySettings. False when no
// candidate was accepted or anything threw; shows no dialog.
bool FindSettingsFile(UninstallContext& context, bool migrate);
// Accepts one candidate when its [General] VERSION is not empty, then stamps [General] DATETIME
// and writes the file back (SettingsWritable tells whether that worked).
bool OpenSettingsFile(DiscoveryState& state, platform::WindowsFiles& files, const std::string& path);
// Clears both lists and fills them from one section of the settings object, in file order: the
// text before the first "=" of each line into `names`, the text after it into `values`; values
// are kept whole. True when at least one name was read.
bool ReadIniSection(const DiscoveryState& state, std::string_view section, std::vector<std::string>& names,
                    std::vector<std::string>& values);
// Writes the decimal text of the value into the settings object; false when that throws.
bool WriteIniInteger(DiscoveryState& state, std::string_view section, std::string_view key, int value);

}  // namespace talvun
