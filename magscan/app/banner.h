#pragma once
#include <string>
#include <string_view>

struct Run;

// ReadSetting: one key of a settings file named without a folder. `field` receives the value cut or
// blank-padded to `field_width`, `length` its length without trailing blanks. True when the
// settings file (or the platform's default) supplied a non-empty value.
bool ReadSetting(std::string_view file, std::string_view section, std::string_view key,
                 std::string_view default_value, std::string& field, int field_width, int& length);

// Opens the window: reads the suite's version, sets the About text, shows the window and names
// the finish file after the short name.
void Banner(Run& run, std::string_view program_name, std::string_view window_title, std::string_view short_name);

// The About text that Banner hands to the window.
std::string AboutText(std::string_view program_name, std::string_view version_field);
