#pragma once
// The importers read files by path: the fuzz input is written into a folder of the run's own, the
// import writes its inventory beside it, and the written inventory is walked.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/written_inventory.h"
#include "tests/support/temp_folder.h"
#include "tools/tracks/track_import.h"

namespace fuzz {

inline const test_support::TempFolder& ImportFolder() {
    static const test_support::TempFolder folder;
    return folder;
}

inline std::string WriteInputFile(const std::string& name, std::string_view bytes) {
    const std::string path = ImportFolder().path() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Errors about the whole input rather than one of its lines name no file.
inline bool AboutWholeInput(std::string_view message) {
    return message.starts_with("no survey in the input") || message.starts_with("more than ") ||
           message.starts_with("survey ") || message.starts_with("surveys '");
}

// Imports the file at `track_path` (named `track_name` in errors) into a "trk" inventory and walks it.
inline void ImportAndWalk(const std::string& track_path, std::string_view track_name, const tracks::ImportOptions& options) {
    std::ostringstream notes;
    tracks::ImportSummary summary;
    try {
        summary = tracks::ImportTracks({track_path}, ImportFolder().path(), "trk001", options, notes);
    } catch (const builder::InputError& error) {
        const std::string_view message = error.what();
        Check(message.find(track_name) != std::string_view::npos || AboutWholeInput(message),
              "an import error that names no file", message);
        return;
    }
    InventoryFile inventory;
    Check(inventory.open(summary.files.inventory, inventory_layout::kRecordLength), "no inventory written");
    WalkWrittenInventory(inventory, Family::Trk);
}

}  // namespace fuzz
