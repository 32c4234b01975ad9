// Placeholders until the component removal lands: they remove nothing and report failure (or
// nothing at all), so a run never claims to have removed what it did not.
#include "talvun/component_removal.h"

namespace talvun {

// Appends no line and deletes no file.
void RemoveComponentFiles(int, const std::string&) {}

bool DeleteFileForced(const std::string&) { return false; }

// The folder is left as it is, so the caller reports it as not removed.
bool EmptyAndRemoveFolder(const std::string&) { return false; }

std::string LastFolderName(const std::string&) { return {}; }

}  // namespace talvun
