#pragma once
struct Run;

// ReadCriteriaPolygons: reads the polygon lines after a POLY group line from run.criteria_file,
// writes their report lines and fills the polygons, SquareCodes and AreaBox of run.criteria. A
// vertex off the globe, or a polygon the results file could not record, ends the run with an error.
void ReadCriteriaPolygons(Run& run);
