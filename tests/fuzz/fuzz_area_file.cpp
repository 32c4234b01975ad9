// An area file as a polygon search takes it over: its header, its vertex lines skipped, then the
// survey locations listed until the end mark. An unreadable location is an error naming the file.
#include "magscan/areas/area_file.h"
#include "magscan/format/search_error.h"
#include "magscan/inventory/location_list.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
constexpr std::string_view kFileName = "aro00101.are";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextInput file;
    file.open_text(std::string(kFileName), std::string(fuzz::AsText(data, size)));
    const auto header = ReadAreaFileHeader(file);
    if (!header || !SkipAreaVertices(file, header->count)) return 0;
    LocationList locations(file, ListedLocation::InLocationLine);
    try {
        while (locations.next()) {
        }
    } catch (const SearchError& error) {
        fuzz::Check(error.message.find(kFileName) != std::string::npos, "a location error that names no file",
                    error.message);
    }
    return 0;
}
