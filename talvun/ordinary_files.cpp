/*
 * Filters folder listings down to the entries the removal may delete, and tells whether a path is
 * a folder reached without links. Each listed entry first passes the attribute test, then the name
 * test.
 */
#include "talvun/ordinary_files.h"

#include "platform/windows_path.h"

namespace talvun {

namespace file_attr = platform::file_attr;

bool IsOrdinaryFile(const platform::FoundFile& entry) {
    // An entry with any of these four attribute bits set is skipped; an entry with no attributes
    // at all counts as ordinary.
    constexpr std::uint32_t kNotOrdinary =
        file_attr::kDirectory | file_attr::kHidden | file_attr::kSystem | file_attr::kReparsePoint;
    return (entry.attributes & kNotOrdinary) == 0;
}

std::vector<std::string> ListOrdinaryFiles(const platform::WindowsFiles& files, const std::string& pattern,
                                           std::vector<std::string>* odd_names) {
    std::vector<std::string> names;
    for (const platform::FoundFile& entry : files.list(pattern)) {
        if (!IsOrdinaryFile(entry)) continue;
        // A name that is not a single level is left out of the result; its path is built from the
        // folder part of the pattern, such as C:\TALVEN for C:\TALVEN\*.*.
        if (platform::is_single_name(entry.name))
            names.push_back(entry.name);
        else if (odd_names)
            odd_names->push_back(platform::entry_path(platform::split_last_level(pattern).folder, entry.name));
    }
    return names;
}

bool IsRealFolder(const platform::WindowsFiles& files, const std::string& path) {
    // Both checks are needed, since a folder reached through a link still exists.
    return files.folder_exists(path) && !files.passes_through_link(path);
}

}  // namespace talvun
