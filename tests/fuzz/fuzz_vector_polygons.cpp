// criteria_from_vector's path: a vector file (held in GDAL's memory file system, so that GDAL
// finds the driver by the content, as it does for a file) read into rings, put into the form of
// criteria polygons and written as a criteria file. Any input is converted or refused with an
// InputError; a converted file reads back through the search's criteria reader without an error
// and with the polygons written.
#include <cpl_vsi.h>

#include <sstream>

#include "magscan/criteria/criteria_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/search_run.h"
#include "tools/vector/vector_polygons.h"

namespace {

constexpr const char* kPath = "/vsimem/fuzz.geojson";

void CheckReadBack(const std::vector<criteria_tool::CriteriaPolygon>& polygons) {
    const std::vector<std::string> lines = criteria_tool::CriteriaFileLines({"FUZZ", "Fuzz", "aro001", ""}, polygons);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    const CriteriaFile file = ParseCriteria(text, fuzz::SearchRun("aro001"));
    if (file.error) fuzz::Fail("converted polygons that the search does not read", file.error->message + "\n" + text);
    fuzz::Check(file.criteria.Polygons.size() == polygons.size(), "converted polygons read back in another number", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VSILFILE* file = VSIFileFromMemBuffer(kPath, const_cast<GByte*>(data), size, FALSE);
    if (!file) return 0;
    VSIFCloseL(file);
    std::ostringstream notes;
    try {
        CheckReadBack(vector_tools::CriteriaPolygons(vector_tools::ReadPolygonRings(kPath, {}, notes), notes));
    } catch (const builder::InputError&) {
    }
    VSIUnlink(kPath);
    return 0;
}
