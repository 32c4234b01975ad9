// Placeholder until the criteria reader lands: fails every run that reaches it.
#include "magscan/criteria/criteria_file.h"
#include "magscan/frame/run.h"
void LoadCriteria(Run& run) { run.box.fail("criteria reading is not built yet", "NOT BUILT"); }
