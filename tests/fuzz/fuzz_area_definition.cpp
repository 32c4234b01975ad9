// The area definition file, read the two ways the search reads it: one area by its key (an AREAS
// run) and area after area (the choice of an area file for a polygon search). The vertices of the
// area an AREAS run takes must lie on the globe; an error about a line names the file.
#include <cmath>

#include "magscan/areas/area_definition.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr std::string_view kFileName = "aro001.arf";

void CheckVertices(const std::vector<Vertex>& vertices) {
    for (const Vertex& vertex : vertices)
        fuzz::Check(std::isfinite(vertex.lat) && std::isfinite(vertex.lon) && std::fabs(vertex.lat) <= 90.0f,
                    "a vertex off the globe");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextInput file;
    file.open_text(std::string(kFileName), std::string(fuzz::AsText(data, size)));
    for (const std::string key : {"aro00101", "FUZZAREA"}) {
        file.rewind();
        const AreaLoad load = LoadArea(file, key);
        if (load.error)
            fuzz::Check(load.error->message.find(kFileName) != std::string::npos ||
                            load.error->message == "ERROR!, cannot find .arf key:" + key,
                        "an area error that names no file", load.error->message);
        else
            CheckVertices(load.vertices);
    }
    file.rewind();
    DefinedArea area;
    while (ReadAreaHeader(file, area)) {
        if (ReadAreaVertices(file, area) != 0) break;
        fuzz::Check(area.vertices.size() == static_cast<std::size_t>(std::abs(area.count)),
                    "an area whose vertices differ from its count");
    }
    return 0;
}
