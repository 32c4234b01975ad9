/*
 * Puts the Registry interface onto the registry calls, asking for the 32-bit view in every open,
 * create and delete. OpenKey is the scoped key most methods use, and it stays empty for a path
 * that registry_path_levels rejects. The name listings size one buffer from name_lengths and pass
 * an index-based enumeration call to names_of. get_value asks for the size and then the data, and
 * repeats while the value outgrows the buffer.
 */
#include "platform/win32/win32_registry.h"

#include <windows.h>

#include "platform/win32/win32_text.h"

namespace platform {
namespace {

// ORed into every access mask and passed to RegDeleteKeyExW as its view.
constexpr REGSAM kView = KEY_WOW64_32KEY;

HKEY root_key(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
        case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
        case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
        case RegistryRoot::Users: return HKEY_USERS;
        case RegistryRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
    }
    // Reached only for a value outside the named cases, which falls back to the current user.
    return HKEY_CURRENT_USER;
}

// An open key, closed when it goes out of scope; empty when the key cannot be opened.
class OpenKey {
public:
    OpenKey(RegistryRoot root, std::string_view path, REGSAM access) {
        // key_ stays null, so operator bool reports false and callers treat the key as missing.
        if (!registry_path_levels(path)) return;  // an empty level names no key
        HKEY key = nullptr;
        if (RegOpenKeyExW(root_key(root), win32::wide(path).c_str(), 0, access | kView, &key) == ERROR_SUCCESS)
            key_ = key;
    }
    ~OpenKey() {
        if (key_) RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The longest names the key holds, in UTF-16 units with room for the terminator.
struct NameLengths {
    DWORD subkey = 0;
    DWORD value = 0;
};

std::optional<NameLengths> name_lengths(HKEY key) {
    NameLengths lengths;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &lengths.subkey, nullptr, nullptr, &lengths.value,
                         nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return std::nullopt;
    // RegQueryInfoKeyW gives the longest names without the terminator; a longest subkey name of 10
    // units gets a buffer of 11.
    ++lengths.subkey;
    ++lengths.value;
    return lengths;
}

// The names an enumeration call hands out, index by index, until it reports no more.
template <typename Enumerate>
std::vector<std::string> names_of(DWORD longest, Enumerate enumerate) {
    std::vector<std::string> names;
    std::wstring name(longest, L'\0');
    for (DWORD index = 0;; ++index) {
        // The length is set again on each pass, because the enumeration call overwrites it with
        // the length of the name it returned. The first non-success, normally ERROR_NO_MORE_ITEMS,
        // ends the list with the names gathered so far.
        DWORD length = static_cast<DWORD>(name.size());
        if (enumerate(index, name.data(), &length) != ERROR_SUCCESS) return names;
        names.push_back(win32::narrow(std::wstring_view(name.data(), length)));
    }
}

}  // namespace

bool Win32Registry::key_exists(RegistryRoot root, std::string_view path) const {
    return static_cast<bool>(OpenKey(root, path, KEY_READ));
}

bool Win32Registry::create_key(RegistryRoot root, std::string_view path) {
    // RegCreateKeyExW also opens a key that already exists, so an existing key gives true.
    if (!registry_path_levels(path)) return false;
    HKEY key = nullptr;
    if (RegCreateKeyExW(root_key(root), win32::wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | kView, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool Win32Registry::delete_key(RegistryRoot root, std::string_view path) {
    const auto levels = registry_path_levels(path);
    // An empty level list names the root itself and is refused, so no root is deleted; a missing
    // key counts as failure.
    if (!levels || levels->empty() || !key_exists(root, path)) return false;
    // Both steps name the 32-bit view: a root opened by an empty path is the root of the
    // caller's own view, where a redirected key (such as a class key under Wine) is not.
    {
        const OpenKey opened(root, path, KEY_ALL_ACCESS);
        // RegDeleteTreeW with no subkey name clears every subkey and value of the opened key but
        // leaves the key, which RegDeleteKeyExW then removes.
        if (!opened || RegDeleteTreeW(opened.get(), nullptr) != ERROR_SUCCESS) return false;
    }
    return RegDeleteKeyExW(root_key(root), win32::wide(path).c_str(), kView, 0) == ERROR_SUCCESS;
}

std::optional<std::vector<std::string>> Win32Registry::value_names(RegistryRoot root, std::string_view path) const {
    const OpenKey key(root, path, KEY_READ);
    // A key that cannot be opened or queried gives nullopt, so a missing key differs from an empty
    // one, which gives an empty list.
    const auto lengths = key ? name_lengths(key.get()) : std::nullopt;
    if (!lengths) return std::nullopt;
    return names_of(lengths->value, [&key](DWORD index, wchar_t* name, DWORD* length) {
        return RegEnumValueW(key.get(), index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

std::optional<std::vector<std::string>> Win32Registry::subkey_names(RegistryRoot root, std::string_view path) const {
    const OpenKey key(root, path, KEY_READ);
    const auto lengths = key ? name_lengths(key.get()) : std::nullopt;
    if (!lengths) return std::nullopt;
    return names_of(lengths->subkey, [&key](DWORD index, wchar_t* name, DWORD* length) {
        return RegEnumKeyExW(key.get(), index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

std::optional<RegistryValue> Win32Registry::get_value(RegistryRoot root, std::string_view path,
                                                      std::string_view name) const {
    const OpenKey key(root, path, KEY_QUERY_VALUE);
    if (!key) return std::nullopt;
    const std::wstring value_name = win32::wide(name);
    RegistryValue value;
    // The value may grow between the two calls; ask again until it fits.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(key.get(), value_name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return std::nullopt;
        // The buffer takes the reported size; the resize below trims it to the size the second
        // call actually wrote.
        value.data.assign(size, 0);
        const LSTATUS status =
            RegQueryValueExW(key.get(), value_name.c_str(), nullptr, &type, value.data.data(), &size);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return std::nullopt;
        value.type = type;
        value.data.resize(size);
        return value;
    }
    return std::nullopt;
}

bool Win32Registry::set_value(RegistryRoot root, std::string_view path, std::string_view name,
                              const RegistryValue& value) {
    const auto levels = registry_path_levels(path);
    // Values are never set on the root itself.
    if (!levels || levels->empty()) return false;
    const OpenKey key(root, path, KEY_SET_VALUE);
    if (!key) return false;
    return RegSetValueExW(key.get(), win32::wide(name).c_str(), 0, value.type, value.data.data(),
                          static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
}

bool Win32Registry::delete_value(RegistryRoot root, std::string_view path, std::string_view name) {
    const OpenKey key(root, path, KEY_SET_VALUE);
    if (!key) return false;
    return RegDeleteValueW(key.get(), win32::wide(name).c_str()) == ERROR_SUCCESS;
}

}  // namespace platform
