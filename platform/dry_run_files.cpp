/*
 * Keeps a map from a lower-cased native path to an Entry that records how the dry run left that
 * file or folder. Queries look in the map first and fall back to the files below, so an untouched
 * entry reads as it is on disk. Every change first refuses a path on a CD/DVD drive or one an
 * obstacle check rejects, then gets or seeds the entry through change() and edits it. rename and
 * copy_file move whole trees entry by entry through copy_entry and remove_entry, which walk the
 * merged listing.
 */
#include "platform/dry_run_files.h"

#include <algorithm>
#include <cctype>

#include "platform/change_obstacles.h"
#include "platform/file_system.h"
#include "platform/text_case.h"
#include "platform/wildcard.h"
#include "platform/windows_path.h"

namespace platform {
namespace {

constexpr std::uint32_t kSetAttributes = file_attr::kReadOnly | file_attr::kHidden | file_attr::kSystem;

// Trailing separators are dropped first, so "C:\TALVEN\help\" gives "help" rather than an empty
// name.
std::string last_level(std::string_view path) {
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
    return split_last_level(path).name;
}

std::string joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path.push_back('\\');
    return path.append(name);
}

std::string parent_key(const std::string& key) {
    const auto separator = key.rfind(folder_separator());
    return separator == std::string::npos ? std::string() : key.substr(0, separator);
}

std::uint32_t shown_attributes(std::uint32_t attributes) { return attributes == 0 ? file_attr::kNormal : attributes; }

}  // namespace

// Native paths that differ only in letter case or in trailing separators give one key; a path of
// one character keeps its separator, so a root still has a key.
std::string DryRunFiles::key(std::string_view path) const {
    std::string native = files_.native_path(path);
    while (native.size() > 1 && native.back() == folder_separator()) native.pop_back();
    return lower_case(native);
}

const DryRunFiles::Entry* DryRunFiles::changed(std::string_view path) const {
    const auto found = changes_.find(key(path));
    return found == changes_.end() ? nullptr : &found->second;
}

// Seeds an untouched entry from the files below: present if they show it, with their attributes,
// and no content, so reads go on to the source path.
DryRunFiles::Entry& DryRunFiles::change(std::string_view path) {
    const std::string entry_key = key(path);
    const auto found = changes_.find(entry_key);
    if (found != changes_.end()) return found->second;
    const auto attributes = files_.get_attributes(path);
    // An existing entry keeps its name as stored; the native path spells it so.
    std::string name = last_level(path);
    // The stored spelling is the last level of the native path; with no separator, rfind gives
    // npos and npos + 1 wraps to 0, so the whole path is the name.
    if (attributes) {
        std::string native = files_.native_path(path);
        while (native.size() > 1 && native.back() == folder_separator()) native.pop_back();
        name = native.substr(native.rfind(folder_separator()) + 1);
    }
    Entry entry{attributes.has_value(), attributes.value_or(0), std::nullopt,
                std::string(path),      std::move(name),        parent_key(entry_key)};
    return changes_.emplace(entry_key, std::move(entry)).first->second;
}

// Only a path beginning with a drive letter and colon is checked, by the type of that drive's
// root; a UNC or relative path is not refused here.
bool DryRunFiles::on_read_only_medium(std::string_view path) const {
    if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0]))) return false;
    return system_.drive_type(std::string{path[0], ':', '\\'}) == drive_type::kCdRom;
}

bool DryRunFiles::exists(std::string_view path) const { return get_attributes(path).has_value(); }

bool DryRunFiles::file_exists(std::string_view path) const {
    const auto attributes = get_attributes(path);
    return attributes && !(*attributes & file_attr::kDirectory);
}

bool DryRunFiles::folder_exists(std::string_view path) const {
    const auto attributes = get_attributes(path);
    return attributes && (*attributes & file_attr::kDirectory);
}

std::optional<std::uint32_t> DryRunFiles::get_attributes(std::string_view path) const {
    if (path.empty()) return std::nullopt;
    // A changed entry answers alone, so a deleted entry stays absent even while the files below
    // still have it.
    if (const Entry* entry = changed(path)) return entry->present ? std::optional(entry->attributes) : std::nullopt;
    return files_.get_attributes(path);
}

std::vector<FoundFile> DryRunFiles::list(std::string_view pattern) const {
    const PathEnd parts = split_last_level(pattern);
    if (parts.name.empty()) return {};
    const std::string folder_key = key(parts.folder);
    std::vector<FoundFile> found;
    std::vector<std::string> listed;
    for (FoundFile entry : files_.list(pattern)) {
        // Built the way key() builds keys, so it can be looked up in changes_ and later matched
        // against entries made only in the dry run.
        const std::string entry_key = folder_key + folder_separator() + lower_case(entry.name);
        listed.push_back(entry_key);
        const auto change = changes_.find(entry_key);
        if (change != changes_.end()) {
            if (!change->second.present) continue;
            entry.name = change->second.name;
            entry.attributes = change->second.attributes;
            if (change->second.content) entry.size = change->second.content->size();
        }
        found.push_back(entry);
    }
    // Adds entries that exist only through changes in this folder and match the pattern, skipping
    // those already taken from the files below.
    for (const auto& [entry_key, entry] : changes_) {
        if (!entry.present || entry.parent != folder_key || !wildcard_match(parts.name, entry.name)) continue;
        if (std::find(listed.begin(), listed.end(), entry_key) != listed.end()) continue;
        const std::uint64_t size = entry.content ? entry.content->size() : 0;
        found.push_back(FoundFile{entry.name, entry.attributes, size});
    }
    // Orders by name ignoring case, ties broken by exact bytes: "b.txt", "A.txt", "a.txt" come out
    // as "A.txt", "a.txt", "b.txt".
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
        const std::string ua = upper_case(a.name), ub = upper_case(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    return found;
}

std::optional<std::string> DryRunFiles::read_file(std::string_view path) const {
    const Entry* entry = changed(path);
    if (!entry) return files_.read_file(path);
    if (!entry->present || (entry->attributes & file_attr::kDirectory)) return std::nullopt;
    // Content written or copied in the dry run wins; otherwise the file is read below at the path
    // it was first reached by.
    return entry->content ? entry->content : files_.read_file(entry->source);
}

bool DryRunFiles::set_attributes(std::string_view path, std::uint32_t attributes) {
    if (on_read_only_medium(path) || set_attributes_obstacle(*this, path)) return false;
    Entry& entry = change(path);
    // Keeps bits such as the folder bit, drops the settable ones and normal, then adds those asked
    // for: a normal file asked for hidden becomes hidden, and asked for none comes back as normal.
    entry.attributes =
        shown_attributes((entry.attributes & ~(kSetAttributes | file_attr::kNormal)) | (attributes & kSetAttributes));
    return true;
}

bool DryRunFiles::delete_file(std::string_view path) {
    if (on_read_only_medium(path) || delete_file_obstacle(*this, path)) return false;
    // The entry is kept as absent rather than erased, so later questions do not fall back to the
    // files below.
    change(path).present = false;
    return true;
}

bool DryRunFiles::delete_file_in(std::string_view folder, std::string_view name, bool ordinary_only) {
    const std::string path = entry_path(folder, name);
    if (on_read_only_medium(path) || delete_file_in_obstacle(*this, folder, name, ordinary_only)) return false;
    change(path).present = false;
    return true;
}

bool DryRunFiles::create_folder(std::string_view path) {
    if (on_read_only_medium(path) || create_folder_obstacle(*this, path)) return false;
    Entry& entry = change(path);
    entry.present = true;
    entry.attributes = file_attr::kDirectory;
    return true;
}

bool DryRunFiles::remove_folder(std::string_view path) {
    if (on_read_only_medium(path) || remove_folder_obstacle(*this, path)) return false;
    change(path).present = false;
    return true;
}

bool DryRunFiles::write_file(std::string_view path, std::string_view content) {
    if (on_read_only_medium(path) || write_file_obstacle(*this, path)) return false;
    Entry& entry = change(path);
    // A new or deleted file starts as normal; an existing one keeps its attributes while its
    // content is replaced.
    if (!entry.present) entry.attributes = file_attr::kNormal;
    entry.present = true;
    entry.content = std::string(content);
    return true;
}

bool DryRunFiles::rename(std::string_view from, std::string_view to) {
    if (on_read_only_medium(from) || on_read_only_medium(to) || rename_obstacle(*this, from, to)) return false;
    // Two spellings of one entry: only the stored name changes, since copying onto itself and then
    // removing would leave it absent.
    if (key(from) == key(to)) {
        change(from).name = last_level(to);  // only the letter case changes
        return true;
    }
    copy_entry(from, to);
    remove_entry(from);
    return true;
}

bool DryRunFiles::copy_file(std::string_view from, std::string_view to) {
    // Only the destination is checked for a CD/DVD drive, as the source is only read.
    if (on_read_only_medium(to) || copy_file_obstacle(*this, from, to)) return false;
    copy_entry(from, to);
    return true;
}

void DryRunFiles::copy_entry(std::string_view from, std::string_view to) {
    const std::uint32_t attributes = get_attributes(from).value_or(file_attr::kNormal);
    const bool folder = attributes & file_attr::kDirectory;
    std::optional<std::string> content = folder ? std::nullopt : read_file(from);
    Entry& entry = change(to);
    entry.present = true;
    entry.attributes = attributes;
    // The content is taken now, so later changes to the source do not reach the copy; an
    // unreadable or missing source gives empty content.
    entry.content = folder ? std::nullopt : std::optional(content.value_or(std::string()));
    entry.name = last_level(to);
    if (!folder) return;
    // Listing through this object copies what earlier steps of the run added and leaves out what
    // they deleted.
    for (const FoundFile& inner : list(joined(from, "*"))) copy_entry(joined(from, inner.name), joined(to, inner.name));
}

void DryRunFiles::remove_entry(std::string_view path) {
    // Each entry below a folder is marked absent one by one, since a lookup of a child never looks
    // at its parents.
    if (folder_exists(path))
        for (const FoundFile& inner : list(joined(path, "*"))) remove_entry(joined(path, inner.name));
    change(path).present = false;
}

}  // namespace platform
