#pragma once
// Records of a record store written as a point layer (GeoPackage or GeoJSON) with every field of
// the store's records layer, each record keeping its fid.
#include <memory>
#include <string>

#include "tools/store/extraction.h"

namespace vector_tools {

// An output of the records in `format` to the file `path` (an existing file is replaced): MGD77T
// lines or CSV as text, GeoPackage or GeoJSON as a new point layer `layer`. Throws
// builder::InputError naming the file when it cannot be written.
std::unique_ptr<record_store::RecordOutput> RecordOutputFor(record_store::OutputFormat format, const std::string& path,
                                                            const std::string& layer,
                                                            const record_store::StoreReader& store);

}  // namespace vector_tools
