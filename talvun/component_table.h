#pragma once
// The components an installation may hold, recognised by their keys in the settings file:
// [Path] keys for the file-bearing components, [Database] keys for the grid data bases. Keys are
// compared exactly, so only the upper-case spellings of the table are recognised.
#include <array>
#include <cstddef>
#include <string_view>

namespace talvun {

// In the order of the table; None is a key that names no component.
enum class Component {
    None,
    Software,
    Coastlines,
    TrackInventory,
    HydrographicInventory,
    CoastalElevationGrids,
    InlandLakesGrids,
    GlobalElevationGrids,
};

struct ComponentEntry {
    Component component;
    std::string_view key;    // the settings key; empty for None
    std::string_view title;  // shown in the list box; empty for None
};

inline constexpr std::array<ComponentEntry, 8> ComponentTable = {{
    {Component::None, "", ""},
    {Component::Software, "SOFTWARE", "TALVEN Software"},
    {Component::Coastlines, "COAST", "TALVEN Coastlines"},
    {Component::TrackInventory, "TRKVEN", "Ship Track Geophysics Inventory"},
    {Component::HydrographicInventory, "HYDCST", "Coastal Hydrographic Surveys Inventory"},
    {Component::CoastalElevationGrids, "GRDCEM", "US Coastal Elevation Model Grids"},
    {Component::InlandLakesGrids, "GRDILB", "Inland Lakes Bathymetry Grids"},
    {Component::GlobalElevationGrids, "GRDWD2", "WRLD2 Global Elevation Grids"},
}};

namespace component_table_detail {
constexpr Component Find(std::string_view key, Component first, Component last) {
    for (const ComponentEntry& entry : ComponentTable)
        if (entry.component >= first && entry.component <= last && entry.key == key) return entry.component;
    return Component::None;
}
}  // namespace component_table_detail

// The file-bearing component of a [Path] key, or None.
constexpr Component PathComponent(std::string_view key) {
    return component_table_detail::Find(key, Component::Software, Component::HydrographicInventory);
}

// The grid data base of a [Database] key, or None.
constexpr Component DatabaseComponent(std::string_view key) {
    return component_table_detail::Find(key, Component::CoastalElevationGrids, Component::GlobalElevationGrids);
}

// The title of a component; empty for None and for a value outside the table.
constexpr std::string_view ComponentTitle(Component component) {
    const auto index = static_cast<std::size_t>(component);
    return index < ComponentTable.size() ? ComponentTable[index].title : std::string_view();
}

}  // namespace talvun
