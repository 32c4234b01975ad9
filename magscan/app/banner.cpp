/*
 * Reads the suite's version from a settings file and builds the window's About text from it, then
 * opens the window and names the finish file. ReadSetting falls back to the default whenever the
 * settings call returns an empty string.
 */
#include "magscan/app/banner.h"

#include "magscan/app/run.h"
#include "magscan/format/fixed_format.h"
#include "platform/private_settings.h"

namespace {
constexpr std::size_t kSettingsBuffer = 80;
}

bool ReadSetting(std::string_view file, std::string_view section, std::string_view key,
                 std::string_view default_value, std::string& field, int field_width, int& length) {
    const std::string value = platform::read_private_setting(file, section, key, default_value, kSettingsBuffer);
    const bool supplied = !value.empty();
    const std::string chosen = supplied ? value : std::string(default_value);
    field = fixed::A(chosen, field_width);
    length = static_cast<int>(fixed::trimmed(field).size());
    return supplied;
}

std::string AboutText(std::string_view program_name, std::string_view version_field) {
    return std::string(fixed::trimmed(program_name)) + " Ver " + std::string(fixed::trimmed(version_field));
}

void Banner(Run& run, std::string_view program_name, std::string_view window_title, std::string_view short_name) {
    std::string version;
    int length = 0;
    // The version is fitted to a six-character field; with the default 4.1 the About text reads
    // "NAME Ver 4.1".
    ReadSetting("talven_.ini", "General", "VERSION", "4.1", version, 6, length);
    run.window.set_about_text(AboutText(program_name, version));
    run.window.open(window_title);
    run.box.set_finish_name(std::string(fixed::trimmed(short_name)) + ".FIN");
}
