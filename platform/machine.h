#pragma once
// The emulated Windows machine: a folder named by TALVEN_MACHINE holding machine.ini, one folder
// per drive letter (<machine>/C/...), network shares under <machine>/UNC/<server>/<share>/ and
// registry.reg. Windows paths map onto it with names matched without regard to case.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The machine folder, when TALVEN_MACHINE names one.
std::optional<std::string> machine_root();

// Maps a Windows path ("C:\a\b", "\\server\share\x") to a native path below the machine folder.
// Existing names are matched without regard to case; names that do not exist are kept as given.
// A path that is neither a drive nor a network path resolves against the current folder.
std::string map_windows_path(const std::string& machine, std::string_view windows_path);

// The Windows folder with a final backslash: [Machine] WindowsFolder of machine.ini,
// "C:\WINDOWS\" by default.
std::string machine_windows_folder(const std::string& machine);

// Reads a whole text file; no value when it cannot be read.
std::optional<std::string> read_text_file(const std::string& native_path);

}  // namespace platform
