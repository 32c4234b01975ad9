#include "platform/ini_file.h"

#include <cctype>

namespace platform {
namespace {

// Carriage returns count as blanks: a faulty copy can leave them between a value and its blanks
// ("v \r\r \r\n"), and a value that kept one would lose it when written and read again.
std::string_view strip(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Every carriage return before the line feed goes: a faulty copy can leave CR CR LF.
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view stripped = strip(line);
        if (!stripped.empty() && stripped.front() == '[') {
            const auto close = stripped.find(']');
            const std::string_view name = close == std::string_view::npos ? stripped.substr(1)
                                                                            : stripped.substr(1, close - 1);
            ini.sections_.push_back(Section{std::string(strip(name)), {}});
            continue;
        }
        if (ini.sections_.empty()) {
            ini.preamble_.emplace_back(line);
            continue;
        }
        Entry entry;
        entry.raw = std::string(line);
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            entry.has_equals = false;
        } else {
            entry.key = std::string(strip(line.substr(0, equals)));
            entry.value = std::string(strip(line.substr(equals + 1)));
        }
        ini.sections_.back().entries.push_back(std::move(entry));
    }
    return ini;
}

std::string IniFile::serialize() const {
    std::string text;
    for (const auto& line : preamble_) text += line + "\n";
    for (const auto& section : sections_) {
        text += "[" + section.name + "]\n";
        for (const auto& entry : section.entries)
            text += entry.has_equals ? entry.key + "=" + entry.value + "\n" : entry.raw + "\n";
    }
    return text;
}

const IniFile::Section* IniFile::find_section(std::string_view section) const {
    for (const auto& s : sections_)
        if (equal_ignoring_case(s.name, section)) return &s;
    return nullptr;
}

IniFile::Section* IniFile::find_section(std::string_view section) {
    for (auto& s : sections_)
        if (equal_ignoring_case(s.name, section)) return &s;
    return nullptr;
}

std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const {
    const Section* s = find_section(section);
    if (!s) return std::nullopt;
    for (const auto& entry : s->entries)
        if (entry.has_equals && equal_ignoring_case(entry.key, key)) return entry.value;
    return std::nullopt;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = find_section(section);
    if (!s) {
        sections_.push_back(Section{std::string(section), {}});
        s = &sections_.back();
    }
    for (auto& entry : s->entries) {
        if (entry.has_equals && equal_ignoring_case(entry.key, key)) {
            entry.value = std::string(value);
            return;
        }
    }
    Entry entry;
    entry.key = std::string(key);
    entry.value = std::string(value);
    s->entries.push_back(std::move(entry));
}

bool IniFile::erase_key(std::string_view section, std::string_view key) {
    Section* s = find_section(section);
    if (!s) return false;
    for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
        if (it->has_equals && equal_ignoring_case(it->key, key)) {
            s->entries.erase(it);
            return true;
        }
    }
    return false;
}

bool IniFile::erase_section(std::string_view section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (equal_ignoring_case(it->name, section)) {
            sections_.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace platform
