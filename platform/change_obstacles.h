#pragma once
// Why a change of files or of the registry cannot be made, as far as they show it themselves: a
// missing entry, a read-only file, a folder that is not empty, a target that exists. A dry run
// refuses changes by these; a log gives them as the reason of a failed change. A refusal that
// only the system makes (no access rights, a medium that cannot be written) shows in none of them.
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "platform/windows_files.h"

namespace platform {

using Obstacle = std::optional<std::string>;

Obstacle delete_file_obstacle(const WindowsFiles& files, std::string_view path);
Obstacle delete_file_in_obstacle(const WindowsFiles& files, std::string_view folder, std::string_view name,
                                 bool ordinary_only);
Obstacle create_folder_obstacle(const WindowsFiles& files, std::string_view path);
Obstacle remove_folder_obstacle(const WindowsFiles& files, std::string_view path);
Obstacle rename_obstacle(const WindowsFiles& files, std::string_view from, std::string_view to);
Obstacle copy_file_obstacle(const WindowsFiles& files, std::string_view from, std::string_view to);
Obstacle write_file_obstacle(const WindowsFiles& files, std::string_view path);
Obstacle set_attributes_obstacle(const WindowsFiles& files, std::string_view path);

Obstacle create_key_obstacle(const Registry& registry, RegistryRoot root, std::string_view path);
Obstacle delete_key_obstacle(const Registry& registry, RegistryRoot root, std::string_view path);
Obstacle set_value_obstacle(const Registry& registry, RegistryRoot root, std::string_view path);
Obstacle delete_value_obstacle(const Registry& registry, RegistryRoot root, std::string_view path,
                               std::string_view name);

// True for the root of a drive or share, which no change removes.
bool is_root_folder(const WindowsFiles& files, std::string_view path);

}  // namespace platform
