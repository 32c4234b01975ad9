#include "talvun/ordinary_files.h"

#include "talvun/platform_services.h"

namespace talvun {

namespace file_attr = platform::file_attr;

bool IsOrdinaryFile(const platform::FoundFile& entry) {
    constexpr std::uint32_t kNotOrdinary =
        file_attr::kDirectory | file_attr::kHidden | file_attr::kSystem | file_attr::kReparsePoint;
    return (entry.attributes & kNotOrdinary) == 0;
}

std::vector<std::string> ListOrdinaryFiles(const std::string& pattern) {
    std::vector<std::string> names;
    for (const platform::FoundFile& entry : MachineFiles().list(pattern))
        if (IsOrdinaryFile(entry)) names.push_back(entry.name);
    return names;
}

bool IsRealFolder(const std::string& path) {
    // With a final backslash the path would name what a link points to, not the link itself.
    std::string entry = path;
    while (entry.size() > 1 && entry.back() == '\\') entry.pop_back();
    const auto attributes = MachineFiles().get_attributes(entry);
    return attributes && (*attributes & file_attr::kDirectory) && !(*attributes & file_attr::kReparsePoint);
}

}  // namespace talvun
