/*
 * Keeps the keys a dry run touched in a map from root and lower-cased path to a Key holding
 * presence, values, stored name and a creation stamp, plus a list of deleted subtrees that hide
 * the registry below. Queries consult the map, then the deleted subtrees, then the registry below;
 * changes seed a key's entry through change() before editing it.
 */
#include "platform/dry_run_registry.h"

#include <algorithm>

#include "platform/change_obstacles.h"
#include "platform/text_case.h"

namespace platform {
namespace {

// Compares at a separator boundary: "a\b\c" is below "a\b", but "a\bc" is not.
bool is_at_or_below(const std::string& path, const std::string& top) {
    return path == top || (path.size() > top.size() && path.starts_with(top) && path[top.size()] == '\\');
}

std::string last_level(std::string_view path) {
    const auto separator = path.rfind('\\');
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

auto named(std::string_view name) {
    return [name](const auto& entry) { return equal_ignoring_case(entry.first, name); };
}

}  // namespace

// A key under a subtree deleted in the dry run is hidden even when no entry was ever made for it.
bool DryRunRegistry::hidden(const KeyId& id) const {
    return std::any_of(deleted_.begin(), deleted_.end(), [&](const KeyId& top) {
        return top.first == id.first && is_at_or_below(id.second, top.second);
    });
}

bool DryRunRegistry::key_exists(RegistryRoot root, std::string_view path) const {
    // A path that create_key_obstacle rejects is reported absent without looking further.
    if (create_key_obstacle(registry_, root, path)) return false;
    const KeyId id{root, lower_case(path)};
    // A touched key answers from its entry alone; only untouched keys are hidden by deleted
    // subtrees.
    if (const auto found = changes_.find(id); found != changes_.end()) return found->second.present;
    return !hidden(id) && registry_.key_exists(root, path);
}

std::optional<DryRunRegistry::Values> DryRunRegistry::values(RegistryRoot root, std::string_view path) const {
    if (!key_exists(root, path)) return std::nullopt;
    if (const auto found = changes_.find(KeyId{root, lower_case(path)}); found != changes_.end())
        return found->second.values;
    Values values;
    // An untouched key's values are read in the order the registry below lists them; one that
    // cannot be read is left out.
    for (const std::string& name : registry_.value_names(root, path).value_or(std::vector<std::string>{}))
        if (auto value = registry_.get_value(root, path, name)) values.emplace_back(name, std::move(*value));
    return values;
}

DryRunRegistry::Key& DryRunRegistry::change(RegistryRoot root, std::string_view path) {
    const KeyId id{root, lower_case(path)};
    if (const auto found = changes_.find(id); found != changes_.end()) return found->second;
    // A new entry is present, holds the key's current values and takes the next creation stamp.
    Key key{true, values(root, path).value_or(Values{}), last_level(path), made_++};
    return changes_.emplace(id, std::move(key)).first->second;
}

bool DryRunRegistry::create_key(RegistryRoot root, std::string_view path) {
    if (create_key_obstacle(registry_, root, path)) return false;
    // Walks each level's prefix, e.g. "Software\TALVEN\Group" gives "Software", "Software\TALVEN",
    // then the whole path, where end becomes npos and the loop stops.
    for (std::size_t end = 0; end != std::string_view::npos && !path.empty();) {
        end = path.find('\\', end + 1);
        const std::string_view level_path = path.substr(0, end);
        // Levels that exist are left alone; each missing one gets a fresh entry with no values,
        // replacing any entry a deletion left absent.
        if (key_exists(root, level_path)) continue;
        Key& key = changes_[KeyId{root, lower_case(level_path)}];
        key = Key{true, {}, last_level(level_path), made_++};
    }
    // An empty path changes nothing and still succeeds.
    return true;
}

bool DryRunRegistry::delete_key(RegistryRoot root, std::string_view path) {
    if (delete_key_obstacle(*this, root, path)) return false;
    const KeyId top{root, lower_case(path)};
    // Entries already made for the subtree are emptied, and the top is remembered so untouched
    // keys below it are hidden as well.
    for (auto& [id, key] : changes_) {
        if (id.first != root || !is_at_or_below(id.second, top.second)) continue;
        key.present = false;
        key.values.clear();
    }
    deleted_.push_back(top);
    return true;
}

std::optional<std::vector<std::string>> DryRunRegistry::value_names(RegistryRoot root, std::string_view path) const {
    const auto found = values(root, path);
    if (!found) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& entry : *found) names.push_back(entry.first);
    return names;
}

std::optional<std::vector<std::string>> DryRunRegistry::subkey_names(RegistryRoot root, std::string_view path) const {
    if (!key_exists(root, path)) return std::nullopt;
    const std::string prefix = path.empty() ? std::string() : std::string(path) + "\\";
    std::vector<std::string> names;
    // A key deleted and made again comes after the others, as a new key does.
    for (const std::string& name : registry_.subkey_names(root, path).value_or(std::vector<std::string>{}))
        if (!hidden(KeyId{root, lower_case(prefix + name)}) && key_exists(root, prefix + name)) names.push_back(name);
    // Then come keys made in the dry run directly under this one, in creation order, unless a key
    // of that name was already listed.
    std::vector<const Key*> made;
    const std::string parent = lower_case(path);
    for (const auto& [id, key] : changes_) {
        if (id.first != root || !key.present) continue;
        // A key at the root level has the empty parent, matching a listing of the root itself.
        const auto separator = id.second.rfind('\\');
        const std::string key_parent = separator == std::string::npos ? std::string() : id.second.substr(0, separator);
        if (key_parent == parent) made.push_back(&key);
    }
    std::sort(made.begin(), made.end(), [](const Key* a, const Key* b) { return a->made < b->made; });
    for (const Key* key : made) {
        const bool listed = std::any_of(names.begin(), names.end(),
                                        [&](const std::string& name) { return equal_ignoring_case(name, key->name); });
        if (!listed) names.push_back(key->name);
    }
    return names;
}

std::optional<RegistryValue> DryRunRegistry::get_value(RegistryRoot root, std::string_view path,
                                                       std::string_view name) const {
    const auto found = values(root, path);
    if (!found) return std::nullopt;
    // Value names match without regard to letter case.
    const auto value = std::find_if(found->begin(), found->end(), named(name));
    if (value == found->end()) return std::nullopt;
    return value->second;
}

bool DryRunRegistry::set_value(RegistryRoot root, std::string_view path, std::string_view name,
                               const RegistryValue& value) {
    // An empty path, the root itself, takes no values here.
    if (path.empty() || set_value_obstacle(*this, root, path)) return false;
    Values& values = change(root, path).values;
    const auto existing = std::find_if(values.begin(), values.end(), named(name));
    // A value already there keeps its stored name and place; a new one goes last.
    if (existing != values.end()) {
        existing->second = value;
    } else {
        values.emplace_back(std::string(name), value);
    }
    return true;
}

bool DryRunRegistry::delete_value(RegistryRoot root, std::string_view path, std::string_view name) {
    if (delete_value_obstacle(*this, root, path, name)) return false;
    Values& values = change(root, path).values;
    values.erase(std::find_if(values.begin(), values.end(), named(name)));
    return true;
}

}  // namespace platform
