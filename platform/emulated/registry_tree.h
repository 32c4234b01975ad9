#pragma once
// The registry held in memory: one tree of keys per root. MemoryRegistry implements the
// Registry interface on it and can hand every change to a store (the emulated machine writes
// <machine>/registry.reg); a change the store refuses is undone and reported as failed.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace platform {

struct RegistryKey {
    std::string name;  // as created; matched without regard to case
    std::vector<std::pair<std::string, RegistryValue>> values;  // in order of creation
    std::vector<RegistryKey> subkeys;                            // in order of creation
};

struct RegistryData {
    RegistryData();
    std::array<RegistryKey, 5> roots;  // in the order of kRegistryRoots, named by their full names

    RegistryKey& root(RegistryRoot r);
    const RegistryKey& root(RegistryRoot r) const;
    bool operator==(const RegistryData& other) const;
};

bool operator==(const RegistryKey& a, const RegistryKey& b);

class MemoryRegistry final : public Registry {
public:
    using Store = std::function<bool(const RegistryData&)>;

    explicit MemoryRegistry(RegistryData data = {}, Store store = {});

    const RegistryData& data() const { return data_; }

    bool key_exists(RegistryRoot root, std::string_view path) const override;
    bool create_key(RegistryRoot root, std::string_view path) override;
    bool delete_key(RegistryRoot root, std::string_view path) override;
    std::optional<std::vector<std::string>> value_names(RegistryRoot root, std::string_view path) const override;
    std::optional<std::vector<std::string>> subkey_names(RegistryRoot root, std::string_view path) const override;
    std::optional<RegistryValue> get_value(RegistryRoot root, std::string_view path,
                                           std::string_view name) const override;
    bool set_value(RegistryRoot root, std::string_view path, std::string_view name,
                   const RegistryValue& value) override;
    bool delete_value(RegistryRoot root, std::string_view path, std::string_view name) override;

private:
    const RegistryKey* find(RegistryRoot root, std::string_view path) const;
    // Runs a change on a copy and keeps it only when the store accepts it.
    bool change(const std::function<bool(RegistryData&)>& edit);

    RegistryData data_;
    Store store_;
};

// Key-level edits shared by the registry and the registry file reader.
RegistryKey* find_key(RegistryKey& root, const std::vector<std::string>& levels);
RegistryKey& create_key_levels(RegistryKey& root, const std::vector<std::string>& levels);
bool delete_key_levels(RegistryKey& root, const std::vector<std::string>& levels);
void set_key_value(RegistryKey& key, std::string_view name, const RegistryValue& value);
bool delete_key_value(RegistryKey& key, std::string_view name);

}  // namespace platform
