#include "talvun/ordinary_files.h"

namespace talvun {

namespace file_attr = platform::file_attr;

bool IsOrdinaryFile(const platform::FoundFile& entry) {
    constexpr std::uint32_t kNotOrdinary =
        file_attr::kDirectory | file_attr::kHidden | file_attr::kSystem | file_attr::kReparsePoint;
    return (entry.attributes & kNotOrdinary) == 0;
}

std::vector<std::string> ListOrdinaryFiles(const platform::WindowsFiles& files, const std::string& pattern) {
    std::vector<std::string> names;
    for (const platform::FoundFile& entry : files.list(pattern))
        if (IsOrdinaryFile(entry)) names.push_back(entry.name);
    return names;
}

std::optional<std::uint32_t> EntryAttributes(const platform::WindowsFiles& files, const std::string& path) {
    // With a final backslash the path would name what a link points to, not the link itself.
    std::string entry = path;
    while (entry.size() > 1 && entry.back() == '\\') entry.pop_back();
    return files.get_attributes(entry);
}

bool IsRealFolder(const platform::WindowsFiles& files, const std::string& path) {
    const auto attributes = EntryAttributes(files, path);
    return attributes && (*attributes & file_attr::kDirectory) && !(*attributes & file_attr::kReparsePoint);
}

}  // namespace talvun
