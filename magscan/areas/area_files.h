#pragma once
#include <string>

#include "magscan/criteria/criteria_set.h"

struct Run;

// AREAS run: makes the area named by the search key the only polygon and starts the area file in
// run.results_file with its header and vertex lines.
void ReadAreaDefinition(Run& run, std::string& AreaKey, GroupFlag& PolygonFlag);
// Looks for a predefined area enclosing every criteria vertex whose area file fits this inventory;
// true when run.AreaLocationList is open at its first location line.
bool FindAreaFile(Run& run);
