#pragma once
// Folder listings as the removal uses them: only ordinary files, that is no folders, no hidden or
// system files, and no symbolic links (whose deletion could reach outside the folder listed).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows_files.h"

namespace talvun {

bool IsOrdinaryFile(const platform::FoundFile& entry);

// Names of the ordinary files matching a pattern such as "C:\TALVEN\*.*", in listing order. A
// listed name that holds a separator would, joined to its folder, name some other file: it is left
// out, and its path added to `odd_names` when given.
std::vector<std::string> ListOrdinaryFiles(const platform::WindowsFiles& files, const std::string& pattern,
                                           std::vector<std::string>* odd_names = nullptr);

// True when the path is a folder reached without passing through any link.
bool IsRealFolder(const platform::WindowsFiles& files, const std::string& path);

}  // namespace talvun
