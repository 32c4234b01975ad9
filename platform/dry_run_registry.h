#pragma once
// The registry as a run would leave it, changing nothing: every change made through
// DryRunRegistry is kept in memory and every question is answered from the registry below
// together with those changes. Only the keys a run touches are held, never a copy of the whole.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace platform {

class DryRunRegistry final : public Registry {
public:
    // Must outlive this object; it is not changed through it.
    explicit DryRunRegistry(const Registry& registry) : registry_(registry) {}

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
    using Values = std::vector<std::pair<std::string, RegistryValue>>;
    using KeyId = std::pair<RegistryRoot, std::string>;  // the path in lower case

    // A key as the changes left it, with all its values.
    struct Key {
        bool present = false;
        Values values;
        std::string name;      // the last level, as created
        std::size_t made = 0;  // creation order, for the order of subkeys
    };

    // The registry below no longer shows the key or anything under it.
    bool hidden(const KeyId& id) const;
    std::optional<Values> values(RegistryRoot root, std::string_view path) const;
    // The key's entry, holding its present values.
    Key& change(RegistryRoot root, std::string_view path);

    const Registry& registry_;
    std::map<KeyId, Key> changes_;
    std::vector<KeyId> deleted_;  // keys deleted with everything below them
    std::size_t made_ = 0;
};

}  // namespace platform
