#pragma once
// Windows initialisation-file syntax: [section] lines and key=value lines. Sections and keys match
// without regard to case, the first of duplicates wins, entries stay in file order, and the whole
// text is written back as it was apart from the changed values.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_case.h"

namespace platform {

class IniFile {
public:
    struct Entry {
        std::string key;    // text before the first '=', without surrounding blanks
        std::string value;  // text after it, without surrounding blanks
        bool has_equals = true;
        std::string raw;    // the line as read, for lines that are not key=value
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    static IniFile parse(std::string_view text);
    std::string serialize() const;

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string_view value);
    bool erase_key(std::string_view section, std::string_view key);
    bool erase_section(std::string_view section);
    const Section* find_section(std::string_view section) const;
    Section* find_section(std::string_view section);
    const std::vector<Section>& sections() const { return sections_; }

private:
    std::vector<std::string> preamble_;  // lines before the first section
    std::vector<Section> sections_;
};

}  // namespace platform
