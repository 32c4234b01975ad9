#pragma once
// A registry access object: a root, at most one open key, and typed reads and writes of its
// values. Key names beginning with a backslash are taken from the root, others below the open
// key. Reads of a value of the wrong type and failed writes throw RegistryError; a missing or
// unopenable key shows only in the results. Each registry operation of the uninstaller uses an
// object of its own for its own duration.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace talvun {

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RegistryDataType { Unknown, String, ExpandString, Integer, Binary };

class RegistryAccess {
public:
    explicit RegistryAccess(platform::Registry& registry) : registry_(registry) {}
    ~RegistryAccess() { CloseKey(); }
    RegistryAccess(const RegistryAccess&) = delete;
    RegistryAccess& operator=(const RegistryAccess&) = delete;

    void SetRootKey(platform::RegistryRoot root);
    // Opens a key (creating it and its missing parents when allowed); true when it is open.
    bool OpenKey(const std::string& key, bool can_create);
    bool OpenKeyReadOnly(const std::string& key);
    // Creates a key without opening it; true when it exists afterwards.
    bool CreateKey(const std::string& key);
    void CloseKey();

    bool KeyExists(const std::string& key) const;
    // Deletes a key with everything below it; false when it does not exist.
    bool DeleteKey(const std::string& key);

    // The open key's values.
    bool ValueExists(const std::string& name) const;
    RegistryDataType GetDataType(const std::string& name) const;
    std::vector<std::string> GetValueNames() const;
    // The text of a text value; empty for a missing value; throws for another type.
    std::string ReadString(const std::string& name) const;
    // The number of a 32-bit integer value; throws for a missing value or another type.
    int ReadInteger(const std::string& name) const;
    void WriteString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, int value);

private:
    // The key path below the root, without leading or trailing backslashes.
    std::string Resolve(const std::string& key) const;
    std::optional<platform::RegistryValue> Value(const std::string& name) const;
    void Write(const std::string& name, const platform::RegistryValue& value);

    platform::Registry& registry_;
    platform::RegistryRoot root_ = platform::RegistryRoot::CurrentUser;
    std::optional<std::string> current_;
};

}  // namespace talvun
