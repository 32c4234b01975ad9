#pragma once
// Windows initialisation-file syntax: [section] lines and key=value lines. Sections and keys match
// without regard to case, entries stay in file order, and the text is written back byte for byte
// as it was read apart from the lines of changed values (each keeps its own line end; a new line
// takes the file's first line end, CR LF in a file that has none).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_case.h"

namespace platform {

// What a second section of the same name means: ignored, as the platform's own settings calls
// read such a file, or read on as part of the first.
enum class DuplicateSections { FirstCounts, Merged };

class IniFile {
public:
    struct Entry {
        std::string key;    // text before the first '=', without surrounding blanks
        std::string value;  // text after it, without surrounding blanks
        bool has_equals = true;
        std::string raw;    // the line as read, without its line end
        std::string line_end;  // the line end as read: "\n", "\r\n", "\r\r\n", or empty at the end of the text
        bool changed = false;  // written back as key=value
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::string raw;       // the header line as read
        std::string line_end;
    };

    static IniFile parse(std::string_view text, DuplicateSections duplicates = DuplicateSections::FirstCounts);
    std::string serialize() const;

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // Changes the first entry of the key, or adds it at the end of the (first) section, adding
    // the section at the end of the file when absent.
    void set(std::string_view section, std::string_view key, std::string_view value);
    bool erase_key(std::string_view section, std::string_view key);
    // Erases the section, and every section of the same name.
    bool erase_section(std::string_view section);
    const Section* find_section(std::string_view section) const;
    Section* find_section(std::string_view section);
    // The sections of the name that count, in file order: the first only, or all when merged.
    std::vector<const Section*> sections_named(std::string_view section) const;
    const std::vector<Section>& sections() const { return sections_; }

private:
    std::vector<Section*> counted_sections(std::string_view section);
    std::string_view new_line_end() const { return line_end_; }

    std::vector<Entry> preamble_;  // lines before the first section
    std::vector<Section> sections_;
    DuplicateSections duplicates_ = DuplicateSections::FirstCounts;
    std::string line_end_ = "\r\n";
};

}  // namespace platform
