#pragma once
// The Registry interface on the real registry. The suite's own programs and its installer are
// 32-bit programs, whose keys a 64-bit Windows keeps in its 32-bit view; every call here works
// in that view, so the 64-bit build reads and removes the keys the suite wrote.
#include "platform/registry.h"

namespace platform {

class Win32Registry final : public Registry {
public:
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
};

}  // namespace platform
