#pragma once
// Installation discovery: finding, opening and stamping the suite's settings file, and the
// per-user or machine-wide decision that follows from where it was found.
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "talvun/settings_object.h"

namespace talvun {

inline constexpr const char* kSettingsFileName = "talven_.ini";
inline constexpr const char* kUserTypeUser = "USER";
inline constexpr const char* kUserTypeMachine = "POWERUSER/ADMINISTRATOR";

// The discovery state, one instance for the process.
struct DiscoveryState {
    std::string SettingsFilePath;               // the accepted file's path exactly as it was tried
    std::optional<IniSettings> SettingsObject;  // present once a file was accepted
    bool SettingsWritable = false;              // the stamp could be written back
    std::string UserType = kUserTypeUser;
    platform::RegistryRoot InstallRoot = platform::RegistryRoot::CurrentUser;
};

DiscoveryState& Discovery();
// Back to the start-up state (for tests).
void ResetDiscovery();

// The settings files discovery tries, in order: the bare name (in the current folder), the one in
// the Windows folder, then X:\TALVEN\talven_.ini on each fixed drive from C to Z.
std::vector<std::string> SettingsFileCandidates();
// Tries the candidates in order; decides UserType and InstallRoot from the accepted path and,
// when `migrate` is true and the file is writable, runs MigrateLegacySettings. False when no
// candidate was accepted or anything threw; shows no dialog.
bool FindSettingsFile(bool migrate);
// Accepts one candidate when its [General] VERSION is not empty, then stamps [General] DATETIME
// and writes the file back (SettingsWritable tells whether that worked).
bool OpenSettingsFile(const std::string& path);
// Clears both lists and fills them from one section of the settings object, in file order: the
// text before the first "=" of each line into `names`, the text after it into `values`; values
// are kept whole. True when at least one name was read.
bool ReadIniSection(const std::string& section, std::vector<std::string>& names, std::vector<std::string>& values);
// Writes the decimal text of the value into the settings object; false when that throws.
bool WriteIniInteger(const std::string& section, const std::string& key, int value);

}  // namespace talvun
