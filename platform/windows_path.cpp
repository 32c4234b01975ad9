/*
 * Takes Windows paths apart and joins them as plain text: the last separator, '\' or '/', divides
 * the folder from the name, and a bare drive prefix counts as a folder.
 */
#include "platform/windows_path.h"

namespace platform {

PathEnd split_last_level(std::string_view path) {
    const auto separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos)
        return {std::string(path.substr(0, separator + 1)), std::string(path.substr(separator + 1))};
    // No separator but a drive letter: "D:x.txt" gives "D:" and "x.txt".
    if (path.size() >= 2 && path[1] == ':') return {std::string(path.substr(0, 2)), std::string(path.substr(2))};
    return {"", std::string(path)};
}

std::string parent_folder(std::string_view path) {
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
    return split_last_level(path).folder;
}

bool is_single_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("\\/\0", 3)) == std::string_view::npos;
}

std::string entry_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // An empty folder gives the bare name, which lies in the current folder; a folder already
    // ending in either separator gets none added.
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path.push_back('\\');
    return path.append(name);
}

}  // namespace platform
