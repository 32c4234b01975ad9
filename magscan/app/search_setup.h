#pragma once
struct Run;
struct RunContext;
// Opens the criteria file, the inventory, the codes file and both lists, in this order; a missing
// input file ends the run with its message.
void SetUpSearch(Run& run);
// Inventory record length by data base family: 24 for "aro" and "trk", 12 for "hyd", 0 otherwise.
int RecordLength(const RunContext& ctx);
