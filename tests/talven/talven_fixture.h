#pragma once
// The sample inventory (samples/surveys.txt) in a temporary folder, with a work folder beside it,
// and the summaries of search lists compared without their criteria reports.
#include <string>

#include "tests/support/temp_folder.h"
#include "tools/lib/inventory_writer.h"

namespace talven_test {

inline const std::string kSamples = std::string(TALVEN_SOURCE_DIR) + "/samples/";

class SampleFolders {
public:
    SampleFolders() {
        const auto input = builder::ReadInventoryFile(kSamples + "surveys.txt", builder::Family::Aro);
        builder::BuildOptions options;
        options.date_sorted = 20260101;
        builder::WriteInventoryFiles(input, folder.make_folder("inv") + "/", "aro001", options);
        folder.make_folder("work");
    }
    std::string inventory() const { return folder.at("inv"); }
    std::string work() const { return folder.at("work"); }

    test_support::TempFolder folder;
};

// A list's summary: its lines from the heading "Geophysical data summary" on.
inline std::string Summary(const std::string& list) {
    const auto at = list.find("Geophysical data summary");
    return at == std::string::npos ? std::string() : list.substr(at);
}

}  // namespace talven_test
