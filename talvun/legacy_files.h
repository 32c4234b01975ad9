#pragma once
// The file work of the legacy migration: old shortcuts of the user's program group, and files of
// the program and coastline folders that the current release no longer has. Nothing is touched
// in a folder that fails its test (IsSafeDeletionFolder for the user's group, IsComponentFolder
// for the program and coastline folders); every single failure is ignored.
#include <string>

namespace talvun {

// Gives old shortcuts of the user's group their new names, or deletes them where the new one
// exists, and deletes shortcuts of dropped help files.
void RenameOldShortcuts(const std::string& userGroupFolder);

// Old help files (each with its contents and index files) and obsolete program files.
void DeleteObsoleteProgramFiles(const std::string& programFolder);

// Coastline files of dropped regions, on a fixed disk only.
void DeleteObsoleteCoastlineFiles(const std::string& coastFolder);

// The old setup toolkit's ordinary files (not hidden, not system) in the program folder.
void DeleteSetupToolkitFiles(const std::string& programFolder);

}  // namespace talvun
