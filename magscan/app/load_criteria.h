#pragma once
struct Run;
// LoadCriteria: reads the open criteria file into run.criteria and closes it, writes the criteria
// report to the window and both lists and, for a SUBS group, leaves the previous search's results
// file open in run.SubsetList at its first survey line. An error of the criteria file ends the run
// after the report lines of what was read before it.
void LoadCriteria(Run& run);
