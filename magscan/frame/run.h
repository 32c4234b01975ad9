#pragma once
// The state of one search run, passed by reference to every routine of the run.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "magscan/criteria/criteria_set.h"
#include "magscan/frame/mess_box.h"
#include "magscan/frame/command_line.h"
#include "magscan/format/text_files.h"
#include "magscan/inventory/inventory_file.h"
#include "magscan/inventory/inventory_records.h"
#include "magscan/geometry/polygon_screen.h"
#include "platform/text_window.h"

// Six mileage sums, a survey count and a digital-record count.
struct MileageTotals {
    std::array<float, 6> miles{};
    std::int32_t surveys = 0;
    std::int32_t digital_records = 0;
};

struct Summary {
    MileageTotals ProjectTotals;
    MileageTotals GrandTotals;
    std::string previous_key = "zzzzzzzz";
    std::string project_name = std::string(15, ' ');
    std::int32_t selected = 0;
    float SizeEstimate = 0.0f;
};

struct Run {
    Run(platform::TextWindow& w, platform::Dialogs& d) : window(w), box(w, d) {}

    platform::TextWindow& window;
    MessageBox box;
    RunContext ctx;
    InventoryHeader header;
    CriteriaSet criteria;
    Summary summary;

    // Files of the run.
    TextInput criteria_file;
    InventoryFile inventory{box};
    TextInput codes_file;
    TextOutput complete_list;  // .lsl
    TextOutput concise_list;   // .lss
    TextOutput results_file;   // .mgn, or the area file in an AREAS run
    TextInput SubsetList;
    TextInput AreaLocationList;
    bool area_list_in_use = false;

    // The criteria polygons with their envelopes, made when the first track is measured.
    std::optional<PolygonScreen> polygon_screen;

    bool AreasRun = false;
    std::string VoldirFilter = "    ";

    // A line to the window and both lists.
    void report(std::string_view line) {
        window.write_line(line);
        concise_list.line(line);
        complete_list.line(line);
    }
};
