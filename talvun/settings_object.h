#pragma once
// The in-memory settings object: a whole settings file in the Windows initialisation-file syntax
// (sections and keys matched without regard to case, entries kept in file order, a second section
// of the same name read as part of the first, the first of duplicate keys the one that counts),
// read from the machine's files and written back on request with every line the run did not
// change kept byte for byte.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"
#include "platform/windows_files.h"

namespace talvun {

class IniSettings {
public:
    // Loads the file at a Windows path; a file that does not exist gives an empty object.
    // Throws std::runtime_error when the file exists but cannot be read. `files` must outlive
    // the object.
    IniSettings(platform::WindowsFiles& files, std::string path);

    const std::string& file_name() const { return path_; }

    // The key's value, or the default when the section or key is absent.
    std::string read_string(std::string_view section, std::string_view key, std::string_view default_value) const;
    // Sets a value, adding the section and key at their ends when absent.
    void write_string(std::string_view section, std::string_view key, std::string_view value);
    // Every non-blank line of the section in file order: "key=value" lines, and other lines as
    // they stand. Empty when the section is absent.
    std::vector<std::string> read_section_values(std::string_view section) const;
    // Writes the whole object back to its file; throws std::runtime_error when that fails.
    void update_file() const;

private:
    platform::WindowsFiles* files_;
    std::string path_;
    platform::IniFile ini_;
};

}  // namespace talvun
