#pragma once
// The uninstaller's registry operations. Each names its root by text, resolves its key path
// against the suite's own key, does one thing and reports a plain result; reading and existence
// errors show a "TALVEN Registry Alert!" dialog, write errors are silent, and no exception ever
// reaches the caller.
#include <string>
#include <vector>

#include "platform/registry.h"

namespace talvun {

// The suite's own key, against which paths without a leading backslash are resolved.
inline constexpr const char* kSuiteKey = "\\Software\\TALVEN";

// One of the five full root names, compared exactly; any other text (also the empty one)
// stands for the installation root chosen by discovery.
platform::RegistryRoot RootKeyFromName(const std::string& root_name);
// "" gives the suite's key; "\..." is used unchanged; anything else goes below the suite's key.
std::string ResolveKeyPath(const std::string& key_path);

bool RegistryKeyExists(const std::string& root_name, const std::string& key_path);
bool RegistryValueExists(const std::string& root_name, const std::string& key_path, const std::string& value_name);
// Deletes the key with everything below it; false when it did not exist.
bool RegistryDeleteKey(const std::string& root_name, const std::string& key_path);
// The value's text; the default when the key or value is missing or the text is empty.
std::string RegistryReadString(const std::string& root_name, const std::string& key_path,
                               const std::string& value_name, const std::string& default_value);
int RegistryReadInteger(const std::string& root_name, const std::string& key_path, const std::string& value_name,
                        int default_value);
// Creates the key (and any missing parents) and writes the value.
bool RegistryWriteString(const std::string& root_name, const std::string& key_path, const std::string& value_name,
                         const std::string& text);
bool RegistryWriteInteger(const std::string& root_name, const std::string& key_path,
                          const std::string& value_name, int value);
// Names and texts of the key's text values, in order; each value of another type is reported in
// its own "Non-string value for:" box and left out. True when at least one text value was read.
bool RegistryReadValues(const std::string& root_name, const std::string& key_path, std::vector<std::string>& names,
                        std::vector<std::string>& values);

}  // namespace talvun
