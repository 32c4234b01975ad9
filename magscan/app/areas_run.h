#pragma once
// The developer's AREAS run, which builds the area file of one predefined area, and the search's
// use of ready-made area files.
#include <string>

#include "magscan/criteria/criteria_set.h"

struct Run;

// ReadAreaDefinition: makes the area named by the search key (in lower case: `AreaKey`) the
// search's only polygon, shows it in the window, and starts the area file in run.results_file with
// its header and vertex lines. The area file is created only once the whole area has been read, so
// a run that fails leaves no empty area file and keeps an earlier one of the same name.
void ReadAreaDefinition(Run& run, std::string& AreaKey, GroupFlag& PolygonFlag);

// Whether a ready-made area file drives this polygon search's walk: true when
// run.AreaLocationList is open at its first location line. DebugMode shows why.
bool UseAreaFile(Run& run);
