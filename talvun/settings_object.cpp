/*
 * Holds a settings file as a parsed IniFile. The constructor reads it once through WindowsFiles,
 * reads and writes touch only the memory copy, and update_file serializes the whole object back to
 * the same path.
 */
#include "talvun/settings_object.h"

#include <stdexcept>

namespace talvun {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // Example: "  key=1\t" gives "key=1"; a text of only blanks and tabs gives an empty view.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

IniSettings::IniSettings(platform::WindowsFiles& files, std::string path) : files_(&files), path_(std::move(path)) {
    const auto content = files.read_file(path_);
    if (content) {
        ini_ = platform::IniFile::parse(*content, platform::DuplicateSections::Merged);
    } else if (files.file_exists(path_)) {
        throw std::runtime_error("Cannot open file " + path_);
    }
}

std::string IniSettings::read_string(std::string_view section, std::string_view key,
                                     std::string_view default_value) const {
    if (auto value = ini_.get(section, key)) return *value;
    return std::string(default_value);
}

void IniSettings::write_string(std::string_view section, std::string_view key, std::string_view value) {
    ini_.set(section, key, value);
}

std::vector<std::string> IniSettings::read_section_values(std::string_view section) const {
    std::vector<std::string> lines;
    for (const platform::IniFile::Section* found : ini_.sections_named(section)) {
        for (const auto& entry : found->entries) {
            // Entries with no raw text are judged by their key. Blank lines, and lines beginning
            // with ';' after trimming, are skipped.
            const std::string_view line = trimmed(entry.raw.empty() ? entry.key : entry.raw);
            if (line.empty() || line.front() == ';') continue;
            // Lines with an equals sign are rebuilt from key and value rather than copied raw;
            // each matching section is walked in order.
            lines.push_back(entry.has_equals ? entry.key + "=" + entry.value : std::string(line));
        }
    }
    return lines;
}

void IniSettings::update_file() const {
    if (!files_->write_file(path_, ini_.serialize())) throw std::runtime_error("Cannot create file " + path_);
}

}  // namespace talvun
