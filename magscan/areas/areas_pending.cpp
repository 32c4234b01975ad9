// Placeholder until the area files land: AREAS runs fail, searches walk the whole inventory.
#include "magscan/areas/area_files.h"
#include "magscan/frame/run.h"
void ReadAreaDefinition(Run& run, std::string&, char&) { run.box.fail("AREAS runs are not built yet", "NOT BUILT"); }
bool FindAreaFile(Run&) { return false; }
