/*
 * Runs the uninstaller's registry operations against a platform::Registry passed in by the caller,
 * returning alerts as data instead of showing them. Each operation resolves the key path with
 * ResolveKeyPath and strips it with OnRoot to the form the platform takes. It checks key_exists
 * before reading, deleting or enumerating, and catches std::exception to give the default plus an
 * alert. Writes go through Write and CreateForWrite, which build the parent and leaf before
 * set_value and report failure only as false.
 */
#include "talvun/suite_registry.h"

#include <exception>

#include "talvun/texts.h"

namespace talvun {
namespace {

// The alerts of existence checks and deletion carry a blank after the "!", those of reads none.
constexpr std::string_view kAlertWithBlank = "TALVEN Registry Alert! ";
constexpr std::string_view kAlert = "TALVEN Registry Alert!";

// Builds the alert instead of showing it; plain boxes are chosen only for non-text values in
// RegistryReadValues.
RegistryAlert Alert(std::string_view headline, std::string_view detail,
                    RegistryAlert::Box box = RegistryAlert::Box::Error) {
    std::string text(headline);
    text.append(kLineBreak).append(detail);
    return RegistryAlert{box, std::move(text)};
}

std::string InvalidType(std::string_view value_name) {
    std::string text = "Invalid data type for '";
    // Example: value name Port gives Invalid data type for 'Port'.
    return text.append(value_name).append("'");
}

// A resolved key path as the platform takes it: without leading or trailing backslashes.
std::string OnRoot(std::string_view path) {
    const auto first = path.find_first_not_of('\\');
    if (first == std::string_view::npos) return {};
    return std::string(path.substr(first, path.find_last_not_of('\\') - first + 1));
}

// Creates the key's parent (with every missing level above it) and then the key, as a write
// opens the key it writes into; true when the key is there.
bool CreateForWrite(platform::Registry& registry, platform::RegistryRoot root, const std::string& path) {
    const auto last = path.rfind('\\');
    const std::string parent = OnRoot(last == std::string::npos ? std::string_view() : std::string_view(path).substr(0, last));
    const std::string leaf = last == std::string::npos ? path : path.substr(last + 1);
    if (!registry.create_key(root, parent)) return false;
    if (!leaf.empty()) {
        // Example: \Software\TALVEN\Sub gives parent Software\TALVEN and leaf key
        // Software\TALVEN\Sub; for \Top the parent is empty and the leaf key is Top. A path ending
        // in a backslash has an empty leaf and creates nothing here.
        const std::string leaf_key = parent.empty() ? leaf : parent + "\\" + leaf;
        if (!registry.key_exists(root, leaf_key)) registry.create_key(root, leaf_key);
    }
    // The leaf's create_key result is ignored because this final check decides, so a path with a
    // trailing backslash still succeeds when its key is there.
    return registry.key_exists(root, OnRoot(path));
}

bool Write(platform::Registry& registry, platform::RegistryRoot root, std::string_view key_path,
           std::string_view value_name, const platform::RegistryValue& value) {
    try {
        const std::string path = ResolveKeyPath(key_path);
        // set_value runs only once the key is confirmed; exceptions from any step, resolving
        // included, become false with no alert.
        return CreateForWrite(registry, root, path) && registry.set_value(root, OnRoot(path), value_name, value);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::string ResolveKeyPath(std::string_view key_path) {
    if (key_path.empty()) return std::string(kSuiteKey);
    if (key_path.front() == '\\') return std::string(key_path);
    std::string path(kSuiteKey);
    return path.append("\\").append(key_path);
}

RegistryResult<bool> RegistryKeyExists(const platform::Registry& registry, platform::RegistryRoot root,
                                       std::string_view key_path) {
    // Resolved before the try so the alert can quote the full path, leading backslash included.
    const std::string path = ResolveKeyPath(key_path);
    try {
        return {registry.key_exists(root, OnRoot(path)), {}};
    } catch (const std::exception&) {
        return {false, {Alert(kAlertWithBlank, "Error in KeyExists:" + path)}};
    }
}

RegistryResult<bool> RegistryValueExists(const platform::Registry& registry, platform::RegistryRoot root,
                                         std::string_view key_path, std::string_view value_name) {
    try {
        const std::string key = OnRoot(ResolveKeyPath(key_path));
        // get_value is asked only for a key that exists; a missing key or value gives false
        // without an alert.
        return {registry.key_exists(root, key) && registry.get_value(root, key, value_name).has_value(), {}};
    } catch (const std::exception&) {
        return {false, {Alert(kAlertWithBlank, "Error in ValueExists:" + std::string(value_name))}};
    }
}

RegistryResult<bool> RegistryDeleteKey(platform::Registry& registry, platform::RegistryRoot root,
                                       std::string_view key_path) {
    const std::string path = ResolveKeyPath(key_path);
    try {
        const std::string key = OnRoot(path);
        // Checked first so a missing key gives false without calling delete_key.
        return {registry.key_exists(root, key) && registry.delete_key(root, key), {}};
    } catch (const std::exception&) {
        return {false, {Alert(kAlertWithBlank, "Error in DeleteKey:" + path)}};
    }
}

RegistryResult<std::string> RegistryReadString(const platform::Registry& registry, platform::RegistryRoot root,
                                               std::string_view key_path, std::string_view value_name,
                                               std::string_view default_value) {
    try {
        const std::string key = OnRoot(ResolveKeyPath(key_path));
        const auto value = registry.key_exists(root, key) ? registry.get_value(root, key, value_name) : std::nullopt;
        if (value) {
            const auto text = value->as_text();
            // A value that exists but has no text form gives the default with an alert. An empty
            // text gives the default silently, like a missing value.
            if (!text) return {std::string(default_value), {Alert(kAlert, InvalidType(value_name))}};
            if (!text->empty()) return {*text, {}};
        }
        return {std::string(default_value), {}};
    } catch (const std::exception& failure) {
        return {std::string(default_value), {Alert(kAlert, failure.what())}};
    }
}

RegistryResult<int> RegistryReadInteger(const platform::Registry& registry, platform::RegistryRoot root,
                                        std::string_view key_path, std::string_view value_name, int default_value) {
    try {
        const std::string key = OnRoot(ResolveKeyPath(key_path));
        const auto value = registry.key_exists(root, key) ? registry.get_value(root, key, value_name) : std::nullopt;
        if (!value) return {default_value, {}};
        const auto number = value->as_dword();
        if (!number) return {default_value, {Alert(kAlert, InvalidType(value_name))}};
        // The stored unsigned 32-bit number wraps when above 2147483647: 4294967295 reads as -1,
        // undoing the cast in RegistryWriteInteger.
        return {static_cast<int>(*number), {}};
    } catch (const std::exception& failure) {
        return {default_value, {Alert(kAlert, failure.what())}};
    }
}

bool RegistryWriteString(platform::Registry& registry, platform::RegistryRoot root, std::string_view key_path,
                         std::string_view value_name, std::string_view text) {
    return Write(registry, root, key_path, value_name, platform::RegistryValue::text(text));
}

bool RegistryWriteInteger(platform::Registry& registry, platform::RegistryRoot root, std::string_view key_path,
                          std::string_view value_name, int value) {
    // A negative int is stored by wrapping: -1 becomes 4294967295, which RegistryReadInteger turns
    // back into -1.
    return Write(registry, root, key_path, value_name, platform::RegistryValue::dword(static_cast<std::uint32_t>(value)));
}

RegistryResult<std::vector<NamedText>> RegistryReadValues(const platform::Registry& registry,
                                                          platform::RegistryRoot root, std::string_view key_path) {
    RegistryResult<std::vector<NamedText>> result;
    try {
        const std::string key = OnRoot(ResolveKeyPath(key_path));
        if (!registry.key_exists(root, key)) return result;
        // value_or gives an empty list when the names cannot be read, which ends the loop at once
        // with no alerts.
        for (const std::string& name : registry.value_names(root, key).value_or(std::vector<std::string>{})) {
            const auto value = registry.get_value(root, key, name);
            if (value && value->type == platform::reg_type::kText) {
                result.value.push_back(NamedText{name, value->as_text().value_or(std::string())});
            } else {
                // Also reached when get_value returns nothing for a listed name, so a value that
                // cannot be read is reported like one of another type.
                result.alerts.push_back(Alert(kAlert, "Non-string value for:" + name, RegistryAlert::Box::Plain));
            }
        }
    } catch (const std::exception&) {
        // The alerts given so far stand; the values read so far do not.
        result.value.clear();
    }
    return result;
}

}  // namespace talvun
