#pragma once
// A registry layer that passes every call on and counts the changes the registry below refused: a
// step that deletes keys can then tell whether they are really gone, since a failed deletion
// otherwise reads like a key that was not there.
#include "platform/registry.h"

namespace talvun {

class RefusalCountingRegistry final : public platform::Registry {
public:
    explicit RefusalCountingRegistry(platform::Registry& registry) : registry_(registry) {}

    int refusals() const { return refusals_; }

    bool key_exists(platform::RegistryRoot root, std::string_view path) const override {
        return registry_.key_exists(root, path);
    }
    std::optional<std::vector<std::string>> value_names(platform::RegistryRoot root,
                                                        std::string_view path) const override {
        return registry_.value_names(root, path);
    }
    std::optional<std::vector<std::string>> subkey_names(platform::RegistryRoot root,
                                                         std::string_view path) const override {
        return registry_.subkey_names(root, path);
    }
    std::optional<platform::RegistryValue> get_value(platform::RegistryRoot root, std::string_view path,
                                                     std::string_view name) const override {
        return registry_.get_value(root, path, name);
    }
    bool create_key(platform::RegistryRoot root, std::string_view path) override {
        return counted(registry_.create_key(root, path));
    }
    // A key or value that was not there is no refusal.
    bool delete_key(platform::RegistryRoot root, std::string_view path) override {
        const bool existed = registry_.key_exists(root, path);
        const bool done = registry_.delete_key(root, path);
        if (existed && !done) ++refusals_;
        return done;
    }
    bool set_value(platform::RegistryRoot root, std::string_view path, std::string_view name,
                   const platform::RegistryValue& value) override {
        return counted(registry_.set_value(root, path, name, value));
    }
    bool delete_value(platform::RegistryRoot root, std::string_view path, std::string_view name) override {
        const bool existed = registry_.get_value(root, path, name).has_value();
        const bool done = registry_.delete_value(root, path, name);
        if (existed && !done) ++refusals_;
        return done;
    }

private:
    bool counted(bool done) {
        if (!done) ++refusals_;
        return done;
    }

    platform::Registry& registry_;
    int refusals_ = 0;
};

}  // namespace talvun
