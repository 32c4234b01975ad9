/*
 * Holds the registry as one tree of RegistryKey values per root and implements MemoryRegistry on
 * it. Key and value names are stored as first given but matched without regard to case through
 * equal_ignoring_case. The free helpers walk a list of path levels down from a root.
 * MemoryRegistry turns a path string into levels with registry_path_levels and sends every write
 * through change. change edits a copy of the whole data and replaces data_ only after the edit
 * succeeds and the store, if there is one, accepts the result. Reads go straight to data_ through
 * find.
 */
#include "platform/emulated/registry_tree.h"

#include <algorithm>

#include "platform/ini_file.h"

namespace platform {
namespace {

// The enumerator's numeric value is used directly as the index into the five-slot roots array.
std::size_t root_index(RegistryRoot root) { return static_cast<std::size_t>(root); }

// A template so that one search serves both const and mutable keys: with Key deduced as const
// RegistryKey it hands back a const pointer. It is a linear scan in creation order, and the first
// name that matches without regard to case wins.
template <typename Key>
Key* find_subkey(Key& key, std::string_view name) {
    for (auto& sub : key.subkeys)
        if (equal_ignoring_case(sub.name, name)) return &sub;
    return nullptr;
}

// An empty level list yields the root itself. The walk stops with null at the first level that has
// no matching subkey.
template <typename Key>
Key* find_key_below(Key& root, const std::vector<std::string>& levels) {
    Key* key = &root;
    for (const auto& level : levels) {
        key = find_subkey(*key, level);
        if (!key) return nullptr;
    }
    return key;
}

}  // namespace

// The comparison is exact: names are compared with case, and values and subkeys are compared in
// order. A change of case or order therefore counts as a difference in change.
bool operator==(const RegistryKey& a, const RegistryKey& b) {
    return a.name == b.name && a.values == b.values && a.subkeys == b.subkeys;
}

// Each root key carries its full root name, so a written tree can name its roots without a
// separate lookup.
RegistryData::RegistryData() {
    for (const RegistryRoot r : kRegistryRoots) roots[root_index(r)].name = std::string(registry_root_name(r));
}

RegistryKey& RegistryData::root(RegistryRoot r) { return roots[root_index(r)]; }
const RegistryKey& RegistryData::root(RegistryRoot r) const { return roots[root_index(r)]; }
bool RegistryData::operator==(const RegistryData& other) const { return roots == other.roots; }

RegistryKey* find_key(RegistryKey& root, const std::vector<std::string>& levels) {
    return find_key_below(root, levels);
}

// Existing levels are reused by matching without regard to case, and they keep their stored
// spelling; only missing levels are appended. For example, "Software\App" under a root that holds
// "SOFTWARE" reuses SOFTWARE and adds App. The returned reference lives in the parent's subkeys
// vector, so a later change to that vector can move it.
RegistryKey& create_key_levels(RegistryKey& root, const std::vector<std::string>& levels) {
    RegistryKey* key = &root;
    for (const auto& level : levels) {
        RegistryKey* sub = find_subkey(*key, level);
        if (!sub) {
            key->subkeys.push_back(RegistryKey{level, {}, {}});
            sub = &key->subkeys.back();
        }
        key = sub;
    }
    return *key;
}

// An empty level list is refused, so a root can never be removed. The matching subkey is erased
// with its whole subtree.
bool delete_key_levels(RegistryKey& root, const std::vector<std::string>& levels) {
    if (levels.empty()) return false;
    RegistryKey* parent = find_key(root, {levels.begin(), levels.end() - 1});
    if (!parent) return false;
    auto& subs = parent->subkeys;
    const auto it = std::find_if(subs.begin(), subs.end(),
                                 [&](const RegistryKey& k) { return equal_ignoring_case(k.name, levels.back()); });
    if (it == subs.end()) return false;
    subs.erase(it);
    return true;
}

// A value that already exists is replaced in place, so it keeps its position and the spelling of
// its name. A new value is appended at the end.
void set_key_value(RegistryKey& key, std::string_view name, const RegistryValue& value) {
    for (auto& [existing, stored] : key.values) {
        if (equal_ignoring_case(existing, name)) {
            stored = value;
            return;
        }
    }
    key.values.emplace_back(std::string(name), value);
}

bool delete_key_value(RegistryKey& key, std::string_view name) {
    const auto it = std::find_if(key.values.begin(), key.values.end(),
                                 [&](const auto& entry) { return equal_ignoring_case(entry.first, name); });
    if (it == key.values.end()) return false;
    key.values.erase(it);
    return true;
}

// With the default empty store, changes are kept in memory only.
MemoryRegistry::MemoryRegistry(RegistryData data, Store store) : data_(std::move(data)), store_(std::move(store)) {}

// A path that registry_path_levels rejects reads as a missing key. A path with no levels finds the
// root.
const RegistryKey* MemoryRegistry::find(RegistryRoot root, std::string_view path) const {
    const auto levels = registry_path_levels(path);
    if (!levels) return nullptr;
    return find_key_below(data_.root(root), *levels);
}

// The whole tree is copied for every change, so the failure paths leave data_ untouched: the edit
// returns false, or the store refuses. An edit that changes nothing reports success without
// calling the store. For example, creating a key that already exists never triggers a write.
bool MemoryRegistry::change(const std::function<bool(RegistryData&)>& edit) {
    RegistryData edited = data_;
    if (!edit(edited)) return false;
    if (edited == data_) return true;
    if (store_ && !store_(edited)) return false;
    data_ = std::move(edited);
    return true;
}

bool MemoryRegistry::key_exists(RegistryRoot root, std::string_view path) const { return find(root, path) != nullptr; }

// Every level is created as needed. A path with no levels names the root, which leaves the data
// unchanged and returns true.
bool MemoryRegistry::create_key(RegistryRoot root, std::string_view path) {
    const auto levels = registry_path_levels(path);
    if (!levels) return false;
    return change([&](RegistryData& data) {
        create_key_levels(data.root(root), *levels);
        return true;
    });
}

// Empty levels are refused here as well as in delete_key_levels, so deleting a root fails before
// any copy is made.
bool MemoryRegistry::delete_key(RegistryRoot root, std::string_view path) {
    const auto levels = registry_path_levels(path);
    if (!levels || levels->empty()) return false;
    return change([&](RegistryData& data) { return delete_key_levels(data.root(root), *levels); });
}

// Returns no value when the key is missing, which tells a missing key apart from a key with no
// values; names come in creation order.
std::optional<std::vector<std::string>> MemoryRegistry::value_names(RegistryRoot root, std::string_view path) const {
    const RegistryKey* key = find(root, path);
    if (!key) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& entry : key->values) names.push_back(entry.first);
    return names;
}

std::optional<std::vector<std::string>> MemoryRegistry::subkey_names(RegistryRoot root, std::string_view path) const {
    const RegistryKey* key = find(root, path);
    if (!key) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& sub : key->subkeys) names.push_back(sub.name);
    return names;
}

std::optional<RegistryValue> MemoryRegistry::get_value(RegistryRoot root, std::string_view path,
                                                       std::string_view name) const {
    const RegistryKey* key = find(root, path);
    if (!key) return std::nullopt;
    for (const auto& [existing, value] : key->values)
        if (equal_ignoring_case(existing, name)) return value;
    return std::nullopt;
}

// The key must already exist, because set_value does not create it. The root itself is refused, so
// values can never be set directly on a root.
bool MemoryRegistry::set_value(RegistryRoot root, std::string_view path, std::string_view name,
                               const RegistryValue& value) {
    const auto levels = registry_path_levels(path);
    if (!levels || levels->empty()) return false;
    return change([&](RegistryData& data) {
        RegistryKey* key = find_key(data.root(root), *levels);
        if (!key) return false;
        set_key_value(*key, name, value);
        return true;
    });
}

// Unlike set_value, this accepts an empty level list, so it can act on the root key. It fails when
// the key or the value is missing.
bool MemoryRegistry::delete_value(RegistryRoot root, std::string_view path, std::string_view name) {
    const auto levels = registry_path_levels(path);
    if (!levels) return false;
    return change([&](RegistryData& data) {
        RegistryKey* key = find_key(data.root(root), *levels);
        return key && delete_key_value(*key, name);
    });
}

}  // namespace platform
