#pragma once
// The components an installation may hold, recognised by their keys in the settings file:
// [Path] keys for the file-bearing components 1 to 4, [Database] keys for the grid data bases
// 5 to 7. Index 0 means the key names no component.
#include <string>
#include <string_view>

namespace talvun {

inline constexpr int kComponentCount = 8;
inline constexpr int kFirstPathComponent = 1;
inline constexpr int kLastPathComponent = 4;
inline constexpr int kFirstDatabaseComponent = 5;
inline constexpr int kLastDatabaseComponent = 7;

struct ComponentEntry {
    std::string key;    // the settings key, upper case; empty for index 0
    std::string title;  // shown in the list box; empty for index 0
};

// The table, filled by FillComponentTable (the window does it when it is created).
const ComponentEntry& ComponentTable(int index);
void FillComponentTable();

// The component index of a [Path] key (1 to 4) or 0; keys are compared exactly, case-sensitively.
int PathComponentIndex(std::string_view key);
// The component index of a [Database] key (5 to 7) or 0.
int DatabaseComponentIndex(std::string_view key);
// The title of a component, empty for 0 and for an index outside the table.
const std::string& ComponentTitle(int index);

}  // namespace talvun
