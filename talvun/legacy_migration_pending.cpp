// Placeholders until the legacy migration lands: nothing is migrated and no shortcut is written,
// and both say so through their results.
#include "talvun/legacy_migration.h"

namespace talvun {

bool MigrateLegacySettings() { return false; }

bool CreateShortcut(const std::string&, const std::string&, const std::string&) { return false; }

}  // namespace talvun
