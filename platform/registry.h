#pragma once
// The Windows registry as the uninstaller sees it: five predefined roots, keys below them whose
// names match without regard to case, and typed values kept in the order they were created.
// A native backend maps these calls onto the registry API; the emulated machine keeps the tree
// in memory and in <machine>/registry.reg (platform/registry_tree.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

inline constexpr RegistryRoot kRegistryRoots[] = {RegistryRoot::ClassesRoot, RegistryRoot::CurrentUser,
                                                  RegistryRoot::LocalMachine, RegistryRoot::Users,
                                                  RegistryRoot::CurrentConfig};

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_CURRENT_CONFIG".
std::string_view registry_root_name(RegistryRoot root);
// The root of a full root name, matched without regard to case (as the registry file format does).
std::optional<RegistryRoot> registry_root_from_name(std::string_view name);

// Registry value types, numbered as the platform numbers them.
namespace reg_type {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kText = 1;            // REG_SZ
inline constexpr std::uint32_t kExpandableText = 2;  // REG_EXPAND_SZ
inline constexpr std::uint32_t kBinary = 3;          // REG_BINARY
inline constexpr std::uint32_t kDword = 4;           // REG_DWORD (little-endian)
inline constexpr std::uint32_t kMultiText = 7;       // REG_MULTI_SZ
}  // namespace reg_type

// One value as the platform stores it: its type and its raw bytes. Text types hold UTF-16LE
// code units ended by a zero unit; the helpers convert from and to UTF-8.
struct RegistryValue {
    std::uint32_t type = reg_type::kText;
    std::vector<std::uint8_t> data;

    static RegistryValue text(std::string_view utf8, std::uint32_t type = reg_type::kText);
    static RegistryValue dword(std::uint32_t number);
    // The text of a REG_SZ or REG_EXPAND_SZ value (up to its first zero unit); none for other types.
    std::optional<std::string> as_text() const;
    // The number of a REG_DWORD value of four bytes; none otherwise.
    std::optional<std::uint32_t> as_dword() const;
    bool operator==(const RegistryValue&) const = default;
};

// A value name as the registry editor writes it: "@" for the default value, else the name in
// double quotes with "\" and the double quote escaped by a backslash.
std::string registry_value_name_text(std::string_view name);
// A value's data as the registry editor writes it, on one line: "text" (escaped as the name) for
// text that reads back the same, dword:xxxxxxxx, hex:xx,xx for binary data, hex(N):xx,xx else.
std::string registry_value_data_text(const RegistryValue& value);
// Data of the given type as hex:xx,xx (binary) or hex(N):xx,xx.
std::string registry_hex_data_text(std::uint32_t type, const std::vector<std::uint8_t>& bytes);
// Whether registry_value_data_text writes the value as "text".
bool registry_value_writes_as_quoted_text(const RegistryValue& value);
// Splits a key path into its levels; none when a level is empty ("a\\b", "\a").
std::optional<std::vector<std::string>> registry_path_levels(std::string_view path);

// Key paths are relative to their root: levels separated by '\', without a leading or trailing
// backslash; the empty path is the root itself. A path with an empty level ("a\\b") names no key.
// An empty value name is the key's default (unnamed) value. Every call is self-contained; none
// throws for a missing key or value, which the results report instead.
class Registry {
public:
    virtual ~Registry() = default;

    virtual bool key_exists(RegistryRoot root, std::string_view path) const = 0;
    // Creates the key and any missing levels above it; true when the key exists afterwards.
    virtual bool create_key(RegistryRoot root, std::string_view path) = 0;
    // Deletes the key with all its subkeys and values; false when it does not exist or is a root.
    virtual bool delete_key(RegistryRoot root, std::string_view path) = 0;
    // Names of the key's values in their order; none when the key does not exist.
    virtual std::optional<std::vector<std::string>> value_names(RegistryRoot root, std::string_view path) const = 0;
    // Names of the key's direct subkeys in their order; none when the key does not exist.
    virtual std::optional<std::vector<std::string>> subkey_names(RegistryRoot root, std::string_view path) const = 0;
    // The value; none when the key or the value does not exist.
    virtual std::optional<RegistryValue> get_value(RegistryRoot root, std::string_view path,
                                                   std::string_view name) const = 0;
    // Sets (or replaces, keeping its place) a value of an existing key below a root; false when
    // the key does not exist or the change cannot be stored.
    virtual bool set_value(RegistryRoot root, std::string_view path, std::string_view name,
                           const RegistryValue& value) = 0;
    // False when the key or value does not exist or the change cannot be stored.
    virtual bool delete_value(RegistryRoot root, std::string_view path, std::string_view name) = 0;
};

}  // namespace platform
