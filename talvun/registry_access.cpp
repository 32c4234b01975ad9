/*
 * Implements the registry access object on top of platform::Registry: a key name is resolved to a
 * path either from the root or below the open key, and each call passes that path with the current
 * root down. Opening a key records its path; value reads and writes then use that path. Without an
 * open key, reads give nothing and writes throw. Changing the root closes the open key.
 */
#include "talvun/registry_access.h"

namespace talvun {
namespace {

std::string without_edge_backslashes(const std::string& key) {
    const auto first = key.find_first_not_of('\\');
    if (first == std::string::npos) return {};
    return key.substr(first, key.find_last_not_of('\\') - first + 1);
}

}  // namespace

void RegistryAccess::SetRootKey(platform::RegistryRoot root) {
    // The open path belongs to the old root, so it is dropped before the root changes.
    CloseKey();
    root_ = root;
}

std::string RegistryAccess::Resolve(const std::string& key) const {
    const std::string inner = without_edge_backslashes(key);
    // An empty key counts as relative, so it resolves to the open key itself; with no open key, or
    // one open at the root, a relative name resolves from the root.
    const bool relative = key.empty() || key.front() != '\\';
    if (!relative || !current_ || current_->empty()) return inner;
    if (inner.empty()) return *current_;
    return *current_ + "\\" + inner;
}

bool RegistryAccess::OpenKey(const std::string& key, bool can_create) {
    const std::string path = Resolve(key);
    // With can_create the result is the create call's; otherwise the key must already exist. On
    // failure the key opened before stays open.
    const bool open = can_create ? registry_.create_key(root_, path) : registry_.key_exists(root_, path);
    if (open) current_ = path;
    return open;
}

bool RegistryAccess::OpenKeyReadOnly(const std::string& key) { return OpenKey(key, false); }

bool RegistryAccess::CreateKey(const std::string& key) { return registry_.create_key(root_, Resolve(key)); }

void RegistryAccess::CloseKey() { current_.reset(); }

bool RegistryAccess::KeyExists(const std::string& key) const { return registry_.key_exists(root_, Resolve(key)); }

bool RegistryAccess::DeleteKey(const std::string& key) { return registry_.delete_key(root_, Resolve(key)); }

std::optional<platform::RegistryValue> RegistryAccess::Value(const std::string& name) const {
    if (!current_) return std::nullopt;
    return registry_.get_value(root_, *current_, name);
}

bool RegistryAccess::ValueExists(const std::string& name) const { return Value(name).has_value(); }

RegistryDataType RegistryAccess::GetDataType(const std::string& name) const {
    const auto value = Value(name);
    if (!value) return RegistryDataType::Unknown;
    switch (value->type) {
        case platform::reg_type::kText: return RegistryDataType::String;
        case platform::reg_type::kExpandableText: return RegistryDataType::ExpandString;
        case platform::reg_type::kDword: return RegistryDataType::Integer;
        case platform::reg_type::kBinary: return RegistryDataType::Binary;
        // Any other stored type reads as Unknown, as does a missing value.
        default: return RegistryDataType::Unknown;
    }
}

std::vector<std::string> RegistryAccess::GetValueNames() const {
    if (!current_) return {};
    // A key whose names cannot be listed gives an empty list, as does having no open key.
    return registry_.value_names(root_, *current_).value_or(std::vector<std::string>{});
}

std::string RegistryAccess::ReadString(const std::string& name) const {
    const auto value = Value(name);
    if (!value) return {};
    const auto text = value->as_text();
    // A value that is present but not text throws, while a missing one gives empty text.
    if (!text) throw RegistryError("Invalid data type for '" + name + "'");
    return *text;
}

int RegistryAccess::ReadInteger(const std::string& name) const {
    const auto value = Value(name);
    if (!value) throw RegistryError("Failed to get data for '" + name + "'");
    const auto number = value->as_dword();
    if (!number) throw RegistryError("Invalid data type for '" + name + "'");
    // The 32-bit value is cast to int, so values above 2147483647 come out negative: 4294967295
    // reads as -1.
    return static_cast<int>(*number);
}

void RegistryAccess::Write(const std::string& name, const platform::RegistryValue& value) {
    // Having no open key and a refused set both throw the same error.
    if (!current_ || !registry_.set_value(root_, *current_, name, value))
        throw RegistryError("Failed to set data for '" + name + "'");
}

void RegistryAccess::WriteString(const std::string& name, const std::string& value) {
    Write(name, platform::RegistryValue::text(value));
}

void RegistryAccess::WriteInteger(const std::string& name, int value) {
    // A negative number is stored as its two's complement, so -1 is stored as 4294967295 and
    // ReadInteger gives -1 back.
    Write(name, platform::RegistryValue::dword(static_cast<std::uint32_t>(value)));
}

}  // namespace talvun
