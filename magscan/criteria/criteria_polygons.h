#pragma once
// The polygon list of a POLY group: free-format latitude/longitude pairs, each polygon ended by a
// pair whose latitude is above 98, the list ended by an empty polygon.
#include "magscan/criteria/criteria_file.h"
#include "magscan/criteria/criteria_input.h"
#include "magscan/criteria/criteria_set.h"

// ReadCriteriaPolygons: reads the polygon lines after the POLY group line into the polygons,
// SquareCodes and AreaBox of `criteria`, and each polygon begun, as read, into `group`. A vertex off
// the globe, or a polygon the results file could not record, is an error.
void ReadCriteriaPolygons(CriteriaInput& in, CriteriaSet& criteria, CriteriaGroup& group);
