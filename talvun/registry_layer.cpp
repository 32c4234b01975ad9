/*
 * Wraps RegistryAccess for the uninstaller. Each public operation opens its own RegistryAccess on
 * MachineRegistry(), sets the root named by text through RootKeyFromName, resolves the key path
 * with ResolveKeyPath, then runs one check, read, write or delete. Reads, existence checks and
 * deletion catch any std::exception, show an error dialog through Alert, and return false or the
 * caller's default. Writes share OpenForWrite and turn exceptions into a silent false. No state is
 * kept between calls.
 */
#include "talvun/registry_layer.h"

#include <exception>

#include "talvun/dialogs.h"
#include "talvun/discovery.h"
#include "talvun/platform_services.h"
#include "talvun/registry_access.h"

namespace talvun {
namespace {

// The alerts of existence checks and deletion carry a blank after the "!", those of reads none.
const std::string kAlertWithBlank = "TALVEN Registry Alert! ";
const std::string kAlert = "TALVEN Registry Alert!";

// Joins headline and detail with kLineBreak and shows them in an error dialog at once, so the
// caller only has to choose its return value afterwards.
void Alert(const std::string& headline, const std::string& detail) {
    std::string text = headline;
    text.append(kLineBreak).append(detail);
    ShowErrorDialog(text);
}

}  // namespace

platform::RegistryRoot RootKeyFromName(const std::string& root_name) {
    for (const platform::RegistryRoot root : platform::kRegistryRoots)
        if (root_name == platform::registry_root_name(root)) return root;
    // No listed name matched exactly, since == counts case. The caller then gets the root
    // discovery chose instead of an error.
    return Discovery().InstallRoot;
}

std::string ResolveKeyPath(const std::string& key_path) {
    if (key_path.empty()) return kSuiteKey;
    // Example: Paths becomes \Software\TALVEN\Paths, while \SOFTWARE\Classes stays as given
    // because it starts with a backslash.
    if (key_path.front() == '\\') return key_path;
    std::string path = kSuiteKey;
    return path.append("\\").append(key_path);
}

bool RegistryKeyExists(const std::string& root_name, const std::string& key_path) {
    // Resolved before the try so the alert can quote the full path that was checked.
    const std::string path = ResolveKeyPath(key_path);
    try {
        RegistryAccess registry(MachineRegistry());
        registry.SetRootKey(RootKeyFromName(root_name));
        return registry.KeyExists(path);
    } catch (const std::exception&) {
        Alert(kAlertWithBlank, "Error in KeyExists:" + path);
        return false;
    }
}

bool RegistryValueExists(const std::string& root_name, const std::string& key_path, const std::string& value_name) {
    try {
        RegistryAccess registry(MachineRegistry());
        registry.SetRootKey(RootKeyFromName(root_name));
        // ValueExists is asked only when the key opened read-only, so a missing key gives false
        // without an alert.
        return registry.OpenKeyReadOnly(ResolveKeyPath(key_path)) && registry.ValueExists(value_name);
    } catch (const std::exception&) {
        Alert(kAlertWithBlank, "Error in ValueExists:" + value_name);
        return false;
    }
}

bool RegistryDeleteKey(const std::string& root_name, const std::string& key_path) {
    const std::string path = ResolveKeyPath(key_path);
    try {
        RegistryAccess registry(MachineRegistry());
        registry.SetRootKey(RootKeyFromName(root_name));
        // Checked first so a missing key gives false without calling DeleteKey.
        return registry.KeyExists(path) && registry.DeleteKey(path);
    } catch (const std::exception&) {
        Alert(kAlertWithBlank, "Error in DeleteKey:" + path);
        return false;
    }
}

std::string RegistryReadString(const std::string& root_name, const std::string& key_path,
                               const std::string& value_name, const std::string& default_value) {
    try {
        RegistryAccess registry(MachineRegistry());
        registry.SetRootKey(RootKeyFromName(root_name));
        if (registry.OpenKeyReadOnly(ResolveKeyPath(key_path)) && registry.ValueExists(value_name)) {
            std::string text = registry.ReadString(value_name);
            // An empty stored text falls through to the default just like a missing value, so
            // callers cannot tell the two apart.
            if (!text.empty()) return text;
        }
        return default_value;
    } catch (const std::exception& failure) {
        // Reads use the headline without the trailing blank and show the exception's own message
        // rather than the path.
        Alert(kAlert, failure.what());
        return default_value;
    }
}

int RegistryReadInteger(const std::string& root_name, const std::string& key_path, const std::string& value_name,
                        int default_value) {
    try {
        RegistryAccess registry(MachineRegistry());
        registry.SetRootKey(RootKeyFromName(root_name));
        // Unlike the string read, a stored 0 is returned as is; only a missing key or value gives
        // the default.
        if (registry.OpenKeyReadOnly(ResolveKeyPath(key_path)) && registry.ValueExists(value_name))
            return registry.ReadInteger(value_name);
        return default_value;
    } catch (const std::exception& failure) {
        Alert(kAlert, failure.what());
        return default_value;
    }
}

namespace {

// Creates the key's parent and the key itself, then opens the key for a write.
bool OpenForWrite(RegistryAccess& registry, const std::string& root_name, const std::string& key_path) {
    const std::string path = ResolveKeyPath(key_path);
    const auto last = path.rfind('\\');
    // Example: Sub resolves to \Software\TALVEN\Sub, giving parent \Software\TALVEN and leaf Sub.
    // For \Top the parent is empty and "\" is opened instead.
    const std::string parent = last == std::string::npos ? std::string() : path.substr(0, last);
    const std::string leaf = last == std::string::npos ? path : path.substr(last + 1);
    registry.SetRootKey(RootKeyFromName(root_name));
    if (!registry.OpenKey(parent.empty() ? std::string("\\") : parent, true)) return false;
    // The leaf is passed by name alone after the parent is opened, so these steps keep this order.
    // A path ending in a backslash has an empty leaf and creates nothing. The CreateKey result is
    // ignored because the final OpenKey decides the outcome.
    if (!leaf.empty() && !registry.KeyExists(leaf)) registry.CreateKey(leaf);
    return registry.OpenKey(path, false);
}

}  // namespace

bool RegistryWriteString(const std::string& root_name, const std::string& key_path, const std::string& value_name,
                         const std::string& text) {
    try {
        RegistryAccess registry(MachineRegistry());
        // Write failures show no dialog: a failed open or any exception only yields false.
        if (!OpenForWrite(registry, root_name, key_path)) return false;
        registry.WriteString(value_name, text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool RegistryWriteInteger(const std::string& root_name, const std::string& key_path,
                          const std::string& value_name, int value) {
    try {
        RegistryAccess registry(MachineRegistry());
        if (!OpenForWrite(registry, root_name, key_path)) return false;
        registry.WriteInteger(value_name, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool RegistryReadValues(const std::string& root_name, const std::string& key_path, std::vector<std::string>& names,
                        std::vector<std::string>& values) {
    // Both lists are emptied first, so a key that cannot be opened leaves them empty.
    names.clear();
    values.clear();
    try {
        RegistryAccess registry(MachineRegistry());
        registry.SetRootKey(RootKeyFromName(root_name));
        if (!registry.OpenKeyReadOnly(ResolveKeyPath(key_path))) return false;
        names = registry.GetValueNames();
        std::size_t i = 0;
        while (i < names.size()) {
            if (registry.GetDataType(names[i]) == RegistryDataType::String) {
                values.push_back(registry.ReadString(names[i]));
                // i advances only when a name is kept, because erase shifts the next name into
                // slot i; this keeps names and values paired by index. Example: A (text), B
                // (number), C (text) shows one box for B and ends with names A and C and their two
                // texts.
                ++i;
            } else {
                std::string text = kAlert;
                text.append(kLineBreak).append("Non-string value for:").append(names[i]);
                ShowPlainMessage(text);
                names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        return !names.empty();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace talvun
