#pragma once
// Bringing an installation made by an older release up to the current settings layout.
#include <string>

#include "platform/shell_links.h"

namespace talvun {

struct UninstallContext;

// True when the old registry tree existed and every step ran; false when there was none or a
// step threw. Called by discovery when the settings file is writable.
bool MigrateLegacySettings(UninstallContext& context);

// True when an old release's settings tree is still in the registry after discovery migrated it
// (its deletion was refused): the settings file must then stay, or the tree would stay for good.
bool LegacySettingsLeft(UninstallContext& context);

// Creates the shell shortcut file `link` pointing at `target`, with `description` as its comment.
// True when the file was saved. No dialog.
bool CreateShortcut(platform::ShellLinks& links, const std::string& target, const std::string& link,
                    const std::string& description);

}  // namespace talvun
