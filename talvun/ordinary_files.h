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

// Names of the ordinary files matching a pattern such as "C:\TALVEN\*.*", in listing order.
std::vector<std::string> ListOrdinaryFiles(const platform::WindowsFiles& files, const std::string& pattern);

// The attributes of the entry a path names, a link itself rather than what it points to; none
// when nothing is there.
std::optional<std::uint32_t> EntryAttributes(const platform::WindowsFiles& files, const std::string& path);

// True when the path is a folder and not a link to one.
bool IsRealFolder(const platform::WindowsFiles& files, const std::string& path);

}  // namespace talvun
