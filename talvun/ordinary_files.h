#pragma once
// Folder listings as the removal uses them: only ordinary files, that is no folders, no hidden or
// system files, and no symbolic links (whose deletion could reach outside the folder listed).
#include <string>
#include <vector>

#include "platform/windows_files.h"

namespace talvun {

bool IsOrdinaryFile(const platform::FoundFile& entry);

// Names of the ordinary files matching a pattern such as "C:\TALVEN\*.*", in listing order.
std::vector<std::string> ListOrdinaryFiles(const std::string& pattern);

// True when the path is a folder and not a link to one.
bool IsRealFolder(const std::string& path);

}  // namespace talvun
