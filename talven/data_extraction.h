#pragma once
// The records of a search's surveys taken from the record store beside its inventory, as the
// command line (one file per survey in a folder) and the page (one file of every survey) ask for
// them.
#include <optional>
#include <string>

#include "suite/work_folder.h"
#include "tools/store/extraction.h"

namespace talven {

// The record store import_tracks wrote beside the inventory: CODE.gpkg for CODE.inv.
std::string StorePathOf(const std::string& inventory_path);

// Throws std::runtime_error naming the store when the data base has none.
void RequireStore(const std::string& store_path);

struct DataExtraction {
    std::string key;
    std::string store;  // the record store's path
    std::optional<record_store::OutputFormat> format;  // none: the store's own (MGD77T lines, else CSV)
    bool inside = false;  // only the records inside the search's polygons
};

// Extracts the search's records into `output`: a folder (one file per survey, named after it)
// when `folder`, else one file of every survey. Returns the summary text extract_data prints,
// naming the output as `shown`. Throws std::exception when the store does not belong to the
// search's data base or an output cannot be written; record_store::ExtractionStopped when
// `progress` stops it.
std::string ExtractSearchData(const suite::WorkFolder& work, const DataExtraction& extraction,
                              const std::string& output, bool folder, const std::string& shown,
                              const record_store::ExtractProgress& progress = {});

// The page's single-file extractions of the search `key`: KEY-records.EXT, KEY-inside.EXT.
std::string ExtractionName(const std::string& key, record_store::OutputFormat format, bool inside);
std::vector<std::string> ExtractionNames(const std::string& key);

}  // namespace talven
