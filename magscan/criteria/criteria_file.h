#pragma once
struct Run;
// LoadCriteria: reads the open criteria file into run.criteria, writes the criteria report to the
// window and both lists, reads the polygons and, for a SUBS group, leaves the previous search's
// results file open in run.SubsetList at its first survey line. Closes the criteria file.
// Every error ends the run through the message box.
void LoadCriteria(Run& run);
