#pragma once
// The uninstaller's registry operations, the one module between the platform's registry and the
// removal code. Each resolves its key path against the suite's own key, does one thing and returns
// its result together with the alerts the user is to see, which the caller shows (dialogs.h):
// failed reads and existence checks give a "TALVEN Registry Alert!", failed writes nothing. A
// missing key or value is no failure, and no exception leaves an operation.
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace talvun {

// The suite's own key, against which paths without a leading backslash are resolved.
inline constexpr std::string_view kSuiteKey = "\\Software\\TALVEN";

struct RegistryAlert {
    enum class Box {
        Error,  // an error dialog
        Plain,  // a plain message box (a value that is not text)
    };
    Box box = Box::Error;
    std::string text;
    bool operator==(const RegistryAlert&) const = default;
};

// An operation's result (the caller's default when it failed) and the alerts for it, in order.
template <typename Result>
struct RegistryResult {
    Result value;
    std::vector<RegistryAlert> alerts;
};

// A text value of a key.
struct NamedText {
    std::string name;
    std::string text;
    bool operator==(const NamedText&) const = default;
};

// "" gives the suite's key; "\..." is used unchanged; anything else goes below the suite's key.
std::string ResolveKeyPath(std::string_view key_path);

RegistryResult<bool> RegistryKeyExists(const platform::Registry& registry, platform::RegistryRoot root,
                                       std::string_view key_path);
RegistryResult<bool> RegistryValueExists(const platform::Registry& registry, platform::RegistryRoot root,
                                         std::string_view key_path, std::string_view value_name);
// Deletes the key with everything below it; false when it did not exist.
RegistryResult<bool> RegistryDeleteKey(platform::Registry& registry, platform::RegistryRoot root,
                                       std::string_view key_path);
// The value's text; the default when the key or value is missing or the text is empty.
RegistryResult<std::string> RegistryReadString(const platform::Registry& registry, platform::RegistryRoot root,
                                               std::string_view key_path, std::string_view value_name,
                                               std::string_view default_value);
RegistryResult<int> RegistryReadInteger(const platform::Registry& registry, platform::RegistryRoot root,
                                        std::string_view key_path, std::string_view value_name, int default_value);
// Creates the key (and any missing parents) and writes the value; false when that fails.
bool RegistryWriteString(platform::Registry& registry, platform::RegistryRoot root, std::string_view key_path,
                         std::string_view value_name, std::string_view text);
bool RegistryWriteInteger(platform::Registry& registry, platform::RegistryRoot root, std::string_view key_path,
                          std::string_view value_name, int value);
// The key's text values, in order; each value of another type gets its own "Non-string value
// for:" alert and is left out. Empty when the key cannot be opened or holds no text value.
RegistryResult<std::vector<NamedText>> RegistryReadValues(const platform::Registry& registry,
                                                          platform::RegistryRoot root, std::string_view key_path);

}  // namespace talvun
