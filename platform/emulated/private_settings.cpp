/*
 * Reads INI-style settings files. On an emulated machine they come from its Windows folder,
 * otherwise from a per-user configuration folder.
 */
#include "platform/private_settings.h"

#include <cstdlib>

#include "platform/ini_file.h"
#include "platform/emulated/machine.h"

namespace platform {

std::string settings_folder() {
    if (const auto machine = machine_root()) {
        std::string folder = map_windows_path(*machine, machine_windows_folder(*machine));
        if (folder.back() != '/') folder += '/';
        return folder;
    }
    // Without a machine the folder is "$XDG_CONFIG_HOME/talven/", else "$HOME/.config/talven/",
    // else "./.config/talven/".
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/talven/";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.config/talven/";
}

std::string read_private_setting(std::string_view file, std::string_view section, std::string_view key,
                                 std::string_view default_value, std::size_t buffer_size) {
    std::string value(default_value);
    std::string path = settings_folder() + std::string(file);
    if (const auto machine = machine_root()) {
        // Names inside the Windows folder match without regard to case, as everywhere on the machine.
        path = map_windows_path(*machine, machine_windows_folder(*machine) + std::string(file));
    }
    if (const auto text = read_text_file(path)) {
        // A missing file, section or key leaves the default value.
        if (auto found = IniFile::parse(*text).get(section, key)) value = *found;
    }
    if (buffer_size == 0) return {};
    // Room is kept for a terminator, as a fixed buffer would need: a buffer of 4 and the value
    // "hello" give "hel", and a buffer of 0 gives empty text.
    if (value.size() > buffer_size - 1) value.resize(buffer_size - 1);
    return value;
}

}  // namespace platform
