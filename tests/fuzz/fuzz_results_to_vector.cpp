// results_to_vector's path: a results file read with the inventory it names the surveys of, and the
// selected surveys written as a GeoJSON layer (in GDAL's memory file system). The input is the
// results file's length in two bytes (low byte first), the results file, then the inventory, so
// that both the locations the results give and the blocks found there vary. Every problem ends as
// a SearchError naming a file; a written layer opens again with one feature per selected survey.
#include <gdal.h>
#include <ogr_api.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "magscan/format/search_error.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/lib/area_text.h"
#include "tools/vector/survey_layer.h"

namespace {

constexpr std::string_view kResultsName = "FUZZ.mgn";
constexpr const char* kLayerPath = "/vsimem/fuzz_results.geojson";

// The inventory is read from a file, as the tool reads it: one per process, removed at its end.
class TemporaryInventory {
public:
    TemporaryInventory() {
        std::random_device random;
        const auto name = "fuzz_results_to_vector_" + std::to_string(random()) + ".inv";
        path_ = (std::filesystem::temp_directory_path() / name).string();
    }
    ~TemporaryInventory() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& InventoryPath() {
    static const TemporaryInventory file;
    return file.path();
}

std::int64_t FeaturesIn(const char* path) {
    GDALDatasetH dataset = GDALOpenEx(path, GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    if (!dataset) return -1;
    OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
    const std::int64_t count = layer ? OGR_L_GetFeatureCount(layer, TRUE) : -1;
    GDALClose(dataset);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GDALAllRegister();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t results_size = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const std::string results_text(reinterpret_cast<const char*>(data + 2), results_size);
    {
        std::ofstream inventory(InventoryPath(), std::ios::binary | std::ios::trunc);
        inventory.write(reinterpret_cast<const char*>(data + 2 + results_size),
                        static_cast<std::streamsize>(size - 2 - results_size));
    }
    TextInput results;
    results.open_text(std::string(kResultsName), results_text);
    try {
        const auto selected = results_tools::ReadSelectedSurveys(results, InventoryPath());
        std::ostringstream notes;
        vector_tools::WriteSurveyLayer(kLayerPath, vector_tools::VectorFormat::GeoJson, selected, notes);
        fuzz::Check(FeaturesIn(kLayerPath) == static_cast<std::int64_t>(selected.surveys.size()),
                    "a written layer without one feature per survey", results_text);
    } catch (const SearchError& error) {
        fuzz::Check(error.message.find(kResultsName) != std::string::npos ||
                        error.message.find(InventoryPath()) != std::string::npos,
                    "an error that names no file", error.message);
    } catch (const builder::InputError& error) {
        fuzz::Fail("a layer that cannot be written in memory", error.what());
    }
    VSIUnlink(kLayerPath);
    return 0;
}
