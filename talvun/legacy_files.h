#pragma once
// The file work of the legacy migration: old shortcuts of the user's program group, and files of
// the program and coastline folders that the current release no longer has. Nothing is touched
// in a folder that fails its test (IsSafeDeletionFolder for the user's group, IsComponentFolder
// for the program and coastline folders); every single failure is ignored.
#include <string>
#include <vector>

#include "talvun/machine.h"

namespace talvun {

// Gives old shortcuts of the user's group their new names, or deletes them where the new one
// exists, and deletes shortcuts of dropped help files.
void RenameOldShortcuts(const Machine& machine, const std::string& user_group_folder);

// Old help files (each with its contents and index files) and obsolete program files. Like the
// setup toolkit's files, they go only from a folder that holds one of the suite's programs: the
// names are common ones that other programs use too.
void DeleteObsoleteProgramFiles(const Machine& machine, const std::string& program_folder);

// Coastline files of dropped regions, on a fixed disk only.
void DeleteObsoleteCoastlineFiles(const Machine& machine, const std::string& coast_folder);

// The old setup toolkit's ordinary files (not hidden, not system) in the program folder; listed
// names that hold a separator are left, their paths added to `odd_names`.
void DeleteSetupToolkitFiles(const Machine& machine, const std::string& program_folder,
                             std::vector<std::string>* odd_names = nullptr);

}  // namespace talvun
