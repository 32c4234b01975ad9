/*
 * Each function reads the current state of files or the registry through WindowsFiles or Registry.
 * It returns the first reason it finds, in a fixed order of checks, why the named change would
 * fail, or nullopt when none shows. Nothing is changed, so a check can run before a change or
 * after a failed one.
 */
#include "platform/change_obstacles.h"

#include "platform/text_case.h"
#include "platform/windows_path.h"

namespace platform {
namespace {

// False when there are no attributes, as for a missing entry. With a mask of several bits, any one
// set bit is enough.
bool has(const std::optional<std::uint32_t>& attributes, std::uint32_t bit) {
    return attributes && (*attributes & bit);
}

// The folder of a new entry must exist; an entry of one level lies in the current folder.
bool parent_exists(const WindowsFiles& files, std::string_view path) {
    const std::string parent = parent_folder(path);
    return parent.empty() || files.folder_exists(parent);
}

// The empty path passes. Otherwise every backslash-separated name must be non-empty, so a doubled,
// leading or trailing backslash fails, while "A\B" passes.
bool is_valid_key_path(std::string_view path) {
    if (path.empty()) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('\\', start);
        if ((end == std::string_view::npos ? path.size() : end) == start) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace

// Trailing separators are dropped, keeping at least one character, before the path is compared
// with its own parent.
bool is_root_folder(const WindowsFiles& files, std::string_view path) {
    if (path.find_first_not_of("\\/") == std::string_view::npos) return true;
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
    // ".." never leaves a drive or share, so only a root is its own parent.
    return files.native_path(path) == files.native_path(std::string(path) + "\\..");
}

// A link to a folder (a reparse point) is deleted like a file, so only a real folder is refused.
Obstacle delete_file_obstacle(const WindowsFiles& files, std::string_view path) {
    const auto attributes = files.get_attributes(path);
    if (!attributes) return "not found";
    if (has(attributes, file_attr::kDirectory) && !has(attributes, file_attr::kReparsePoint)) return "a folder";
    if (has(attributes, file_attr::kReadOnly)) return "read-only";
    return std::nullopt;
}

Obstacle delete_file_in_obstacle(const WindowsFiles& files, std::string_view folder, std::string_view name,
                                 bool ordinary_only) {
    // The name must be a single name, and no link may lie on the folder's path. A missing entry
    // passes these checks and is reported as "not found" by delete_file_obstacle.
    if (!is_single_name(name)) return "not a single name";
    if (files.passes_through_link(folder)) return "a link on the folder's path";
    const std::string path = entry_path(folder, name);
    const auto attributes = files.get_attributes(path);
    if (ordinary_only && has(attributes, file_attr::kHidden | file_attr::kSystem | file_attr::kReparsePoint))
        return "not an ordinary file";
    return delete_file_obstacle(files, path);
}

// Any existing entry, file or folder, blocks the new folder.
Obstacle create_folder_obstacle(const WindowsFiles& files, std::string_view path) {
    if (files.exists(path)) return "exists already";
    if (!parent_exists(files, path)) return "its folder is missing";
    return std::nullopt;
}

// The link case returns before the root, read-only and emptiness checks, so a link to a root or to
// a non-empty folder is no obstacle.
Obstacle remove_folder_obstacle(const WindowsFiles& files, std::string_view path) {
    const auto attributes = files.get_attributes(path);
    if (!attributes) return "not found";
    if (!has(attributes, file_attr::kDirectory)) return "not a folder";
    if (has(attributes, file_attr::kReparsePoint)) return std::nullopt;  // a link goes, whatever it points to
    if (is_root_folder(files, path)) return "a root folder";
    if (has(attributes, file_attr::kReadOnly)) return "read-only";
    std::string pattern(path);
    // The separator is added only when missing, so "D:\x" and "D:\x\" both list "D:\x\*".
    if (pattern.back() != '\\' && pattern.back() != '/') pattern.push_back('\\');
    if (!files.list(pattern + "*").empty()) return "not empty";
    return std::nullopt;
}

// Renaming "a.txt" to "A.TXT" finds the target existing, but both native paths lower-case to the
// same text, so it passes.
Obstacle rename_obstacle(const WindowsFiles& files, std::string_view from, std::string_view to) {
    if (!files.exists(from)) return "not found";
    // Only a change of the name's case may land on an existing name: the entry itself.
    if (files.exists(to) && lower_case(files.native_path(from)) != lower_case(files.native_path(to)))
        return "the new name exists";
    if (!parent_exists(files, to)) return "the new folder is missing";
    return std::nullopt;
}

// The source must be a file, not a folder, and the target must not exist in any form.
Obstacle copy_file_obstacle(const WindowsFiles& files, std::string_view from, std::string_view to) {
    if (!files.file_exists(from)) return "not found";
    if (files.exists(to)) return "the copy exists";
    if (!parent_exists(files, to)) return "the copy's folder is missing";
    return std::nullopt;
}

// A missing file is no obstacle when its folder exists, since writing creates it.
Obstacle write_file_obstacle(const WindowsFiles& files, std::string_view path) {
    const auto attributes = files.get_attributes(path);
    if (!attributes) return parent_exists(files, path) ? Obstacle() : Obstacle("its folder is missing");
    if (has(attributes, file_attr::kDirectory)) return "a folder";
    if (has(attributes, file_attr::kReadOnly)) return "read-only";
    return std::nullopt;
}

Obstacle set_attributes_obstacle(const WindowsFiles& files, std::string_view path) {
    const auto attributes = files.get_attributes(path);
    if (!attributes) return "not found";
    if (has(attributes, file_attr::kReparsePoint)) return "a symbolic link";
    return std::nullopt;
}

// Only the form of the path is checked, and an existing key is no obstacle.
Obstacle create_key_obstacle(const Registry&, RegistryRoot, std::string_view path) {
    if (!is_valid_key_path(path)) return "not a key name";
    return std::nullopt;
}

Obstacle delete_key_obstacle(const Registry& registry, RegistryRoot root, std::string_view path) {
    if (path.empty()) return "a root key";
    if (!registry.key_exists(root, path)) return "not found";
    return std::nullopt;
}

Obstacle set_value_obstacle(const Registry& registry, RegistryRoot root, std::string_view path) {
    if (!registry.key_exists(root, path)) return "key not found";
    return std::nullopt;
}

// The key is checked first, so a missing key gives "key not found" rather than "not found".
Obstacle delete_value_obstacle(const Registry& registry, RegistryRoot root, std::string_view path,
                               std::string_view name) {
    if (!registry.key_exists(root, path)) return "key not found";
    if (!registry.get_value(root, path, name)) return "not found";
    return std::nullopt;
}

}  // namespace platform
