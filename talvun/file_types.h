#pragma once
// The suite's file-type registrations below HKEY_CLASSES_ROOT. Alerts of the registry's reads are
// shown in the dialogs as they come.
#include <string>

#include "platform/message_box.h"
#include "platform/registry.h"

namespace talvun {

// Removes the registrations that still carry the suite's own class or description.
void RemoveFileTypes(platform::Registry& registry, platform::Dialogs& dialogs);

// Brings an old installation's grid registrations to the current layout; `program_folder` ends
// with a backslash.
void ConvertGridFileTypes(platform::Registry& registry, platform::Dialogs& dialogs, const std::string& program_folder);

}  // namespace talvun
