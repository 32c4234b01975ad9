#pragma once
// Reading one key of a named settings file in the Windows folder, as the Windows private-settings
// call does: a missing file, section or key gives the default; the value is cut to fit the buffer.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The folder in which settings files named without a folder are looked up (native path, ending
// in '/'): the emulated machine's Windows folder under TALVEN_MACHINE, else $XDG_CONFIG_HOME/talven/
// (~/.config/talven/ when that is unset).
std::string settings_folder();

// The text copied into a buffer of buffer_size characters including its terminator.
std::string read_private_setting(std::string_view file, std::string_view section, std::string_view key,
                                 std::string_view default_value, std::size_t buffer_size);

}  // namespace platform
