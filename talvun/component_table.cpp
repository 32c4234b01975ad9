/*
 * Keeps one process-wide table of component keys and titles, filled by FillComponentTable, and
 * answers lookups by index or by settings key. Until the table is filled, every entry is empty, so
 * key searches give 0 and titles are empty.
 */
#include "talvun/component_table.h"

#include <array>

namespace talvun {
namespace {

std::array<ComponentEntry, kComponentCount>& table() {
    static std::array<ComponentEntry, kComponentCount> entries;
    return entries;
}

// Searches the inclusive index range and gives 0, the entry with the empty key, when nothing
// matches; empty keys are skipped, so an empty search key never matches.
int index_in(std::string_view key, int first, int last) {
    for (int index = first; index <= last; ++index)
        if (!table()[index].key.empty() && table()[index].key == key) return index;
    return 0;
}

}  // namespace

void FillComponentTable() {
    table() = {{
        {"", ""},
        {"SOFTWARE", "TALVEN Software"},
        {"COAST", "TALVEN Coastlines"},
        {"TRKVEN", "Ship Track Geophysics Inventory"},
        {"HYDCST", "Coastal Hydrographic Surveys Inventory"},
        {"GRDCEM", "US Coastal Elevation Model Grids"},
        {"GRDILB", "Inland Lakes Bathymetry Grids"},
        {"GRDWD2", "WRLD2 Global Elevation Grids"},
    }};
}

const ComponentEntry& ComponentTable(int index) {
    static const ComponentEntry kNone;
    // An index outside the table gives a default entry instead of reading past the array.
    if (index < 0 || index >= kComponentCount) return kNone;
    return table()[index];
}

int PathComponentIndex(std::string_view key) { return index_in(key, kFirstPathComponent, kLastPathComponent); }

int DatabaseComponentIndex(std::string_view key) {
    return index_in(key, kFirstDatabaseComponent, kLastDatabaseComponent);
}

const std::string& ComponentTitle(int index) { return ComponentTable(index).title; }

}  // namespace talvun
