#pragma once
// Taking Windows paths apart as text, without asking any file system.
#include <string>
#include <string_view>

namespace platform {

struct PathEnd {
    std::string folder;  // with its final separator, or "X:", or empty for the current folder
    std::string name;    // the last level (a name or a pattern such as "*.*")
};

// "C:\a\b.txt" gives "C:\a\" and "b.txt"; "X:name" gives "X:" and "name"; "b.txt" gives "" and "b.txt".
PathEnd split_last_level(std::string_view path);

// The folder that holds a path's last level ("C:\a\b.txt" and "C:\a\b\" give "C:\a\"); empty for
// a path of one level, which lies in the current folder.
std::string parent_folder(std::string_view path);

// True for a name that stands for one entry of a folder: not empty, not "." or "..", and without
// a separator or a zero byte, so that joined to its folder it names that entry and nothing else.
bool is_single_name(std::string_view name);

// The path of the entry `name` of a folder: the folder with one final backslash, then the name.
std::string entry_path(std::string_view folder, std::string_view name);

}  // namespace platform
