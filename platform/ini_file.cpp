/*
 * Parses initialisation text line by line with NextLine: header lines open a Section, and every
 * other line becomes an Entry of the last section, or of the preamble before any header. Each line
 * keeps its raw text and line end, so serialize rebuilds the input exactly unless set marked an
 * entry changed. Lookups go through sections_named, which applies the DuplicateSections mode fixed
 * at parse time. The first line end met becomes line_end_, which is used for every line set adds.
 */
#include "platform/ini_file.h"

#include <cctype>

namespace platform {
namespace {

// Carriage returns count as blanks: a faulty copy can leave them between a value and its blanks
// ("v \r\r \r\n"), and a value that kept one would lose it when written and read again.
std::string_view strip(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    // A text of blanks only strips to an empty view.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// One line of the text: its content and its line end, every carriage return before the line
// feed counted with the line end (a faulty copy can leave CR CR LF).
struct Line {
    std::string_view content;
    std::string_view line_end;
};

// Advances pos past the line feed, or to the end for a last line without one; there a trailing CR
// stays in content. Example: "a\r\r\n" from 0 gives content "a", line end "\r\r\n", pos 4.
Line NextLine(std::string_view text, std::size_t& pos) {
    const std::size_t begin = pos;
    std::size_t end = text.find('\n', pos);
    const bool has_feed = end != std::string_view::npos;
    if (!has_feed) end = text.size();
    std::size_t content_end = end;
    while (has_feed && content_end > begin && text[content_end - 1] == '\r') --content_end;
    pos = has_feed ? end + 1 : end;
    return Line{text.substr(begin, content_end - begin), text.substr(content_end, pos - content_end)};
}

// A line without '=' keeps key and value empty and has_equals false, so get, set and erase_key
// skip it. The split is at the first '=': "a = b=c" gives key "a", value "b=c".
IniFile::Entry EntryOf(const Line& line) {
    IniFile::Entry entry;
    entry.raw = std::string(line.content);
    entry.line_end = std::string(line.line_end);
    const auto equals = line.content.find('=');
    if (equals == std::string_view::npos) {
        entry.has_equals = false;
    } else {
        entry.key = std::string(strip(line.content.substr(0, equals)));
        entry.value = std::string(strip(line.content.substr(equals + 1)));
    }
    return entry;
}

}  // namespace

// Empty text yields no lines, and line_end_ keeps its CR LF default.
IniFile IniFile::parse(std::string_view text, DuplicateSections duplicates) {
    IniFile ini;
    ini.duplicates_ = duplicates;
    bool line_end_seen = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const Line line = NextLine(text, pos);
        // Only the first non-empty line end is taken, so a file mixing LF and CR LF adds lines
        // with whichever came first.
        if (!line_end_seen && !line.line_end.empty()) {
            ini.line_end_ = std::string(line.line_end);
            line_end_seen = true;
        }
        const std::string_view stripped = strip(line.content);
        // Leading blanks are stripped first, so "  [Main]" is still a header.
        if (!stripped.empty() && stripped.front() == '[') {
            const auto close = stripped.find(']');
            // Without a ']' the rest of the line is the name; text after ']' is dropped: "[ Main ]
            // x" gives "Main".
            const std::string_view name = close == std::string_view::npos ? stripped.substr(1)
                                                                            : stripped.substr(1, close - 1);
            ini.sections_.push_back(
                Section{std::string(strip(name)), {}, std::string(line.content), std::string(line.line_end)});
            continue;
        }
        (ini.sections_.empty() ? ini.preamble_ : ini.sections_.back().entries).push_back(EntryOf(line));
    }
    return ini;
}

// Writes the preamble, then each header followed by its entries; unchanged entries come back raw,
// changed ones as key=value without the original blanks.
std::string IniFile::serialize() const {
    std::string text;
    const auto put = [&](const std::string& line, const std::string& line_end) {
        text.append(line);
        // A line read without its end is given one when anything follows it.
        text.append(line_end);
    };
    const auto put_entry = [&](const Entry& entry) {
        // A preceding line that ended without a line feed gets line_end_ first, so two lines never
        // run together.
        if (!text.empty() && (text.back() != '\n')) text.append(line_end_);
        put(entry.changed ? entry.key + "=" + entry.value : entry.raw, entry.line_end);
    };
    for (const auto& entry : preamble_) put_entry(entry);
    for (const auto& section : sections_) {
        if (!text.empty() && text.back() != '\n') text.append(line_end_);
        // A section added by set has no raw header and is written as "[name]".
        put(section.raw.empty() ? "[" + section.name + "]" : section.raw, section.line_end);
        for (const auto& entry : section.entries) put_entry(entry);
    }
    return text;
}

std::vector<const IniFile::Section*> IniFile::sections_named(std::string_view section) const {
    std::vector<const Section*> found;
    for (const auto& s : sections_) {
        if (!equal_ignoring_case(s.name, section)) continue;
        found.push_back(&s);
        // With FirstCounts the search stops at the first match, so later sections of the same name
        // are never read or changed.
        if (duplicates_ == DuplicateSections::FirstCounts) break;
    }
    return found;
}

std::vector<IniFile::Section*> IniFile::counted_sections(std::string_view section) {
    std::vector<Section*> found;
    // The sections belong to this non-const object, so casting the const lookup's pointers back is
    // allowed.
    for (const Section* s : sections_named(section)) found.push_back(const_cast<Section*>(s));
    return found;
}

const IniFile::Section* IniFile::find_section(std::string_view section) const {
    const auto found = sections_named(section);
    return found.empty() ? nullptr : found.front();
}

IniFile::Section* IniFile::find_section(std::string_view section) {
    const auto found = counted_sections(section);
    return found.empty() ? nullptr : found.front();
}

// Returns the first matching key in file order across the counted sections; preamble entries are
// never found.
std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const {
    for (const Section* s : sections_named(section))
        for (const auto& entry : s->entries)
            if (entry.has_equals && equal_ignoring_case(entry.key, key)) return entry.value;
    return std::nullopt;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    for (Section* s : counted_sections(section)) {
        for (auto& entry : s->entries) {
            if (entry.has_equals && equal_ignoring_case(entry.key, key)) {
                // Setting an equal value leaves changed alone, so the line keeps its raw form byte
                // for byte.
                if (entry.value != value) entry.changed = true;
                entry.value = std::string(value);
                return;
            }
        }
    }
    // The key was not found: it goes at the end of the first counted section, and a missing
    // section is appended with an empty raw header.
    Section* s = find_section(section);
    if (!s) {
        sections_.push_back(Section{std::string(section), {}, {}, line_end_});
        s = &sections_.back();
    }
    Entry entry;
    entry.key = std::string(key);
    entry.value = std::string(value);
    entry.line_end = line_end_;
    entry.changed = true;
    // A last line read without its end keeps it so only while it stays last.
    if (!s->entries.empty() && s->entries.back().line_end.empty()) s->entries.back().line_end = line_end_;
    // A header that was the last line and had no end gets one before its first entry.
    if (s->entries.empty() && s->line_end.empty()) s->line_end = line_end_;
    s->entries.push_back(std::move(entry));
}

// Removes only the first matching entry; a repeated key stays after it.
bool IniFile::erase_key(std::string_view section, std::string_view key) {
    for (Section* s : counted_sections(section)) {
        for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
            if (it->has_equals && equal_ignoring_case(it->key, key)) {
                s->entries.erase(it);
                return true;
            }
        }
    }
    return false;
}

// Removes every section of the name with its entries, whichever DuplicateSections mode was chosen.
bool IniFile::erase_section(std::string_view section) {
    const auto before = sections_.size();
    std::erase_if(sections_, [&](const Section& s) { return equal_ignoring_case(s.name, section); });
    return sections_.size() != before;
}

}  // namespace platform
