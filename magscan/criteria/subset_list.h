#pragma once
// The previous search's results file of a SUBS group, read back as the SubsetList.
struct Run;

// Opens the results file named by run.criteria.SubsetName in the work folder and leaves it
// positioned at its first survey line, after the header and polygon records. Ends the run with an
// error when the file cannot be opened or ends before its first survey line.
void OpenSubsetList(Run& run);
