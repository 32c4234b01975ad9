#pragma once
// The suite's file-type registrations below HKEY_CLASSES_ROOT.
#include <string>

namespace talvun {

// Removes the registrations that still carry the suite's own class or description.
void RemoveFileTypes();

// Brings an old installation's grid registrations to the current layout; `programFolder` ends
// with a backslash.
void ConvertGridFileTypes(const std::string& programFolder);

}  // namespace talvun
