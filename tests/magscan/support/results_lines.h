#pragma once
// Lines of a previous search's results file, for the tests that read one back.
#include <string>

#include "magscan/format/fixed_format.h"

// The header record with the given polygon count.
inline std::string ResultsHeaderLine(int polygon_count) {
    return fixed::A("PREVIOUS SEARCH", 24) + " " + fixed::A("PREV01", 8) + fixed::I(polygon_count, 3) +
           " 111110000000 20260101 DIGI aro001";
}

// A polygon record: vertex `vertex` of polygon `polygon`, whose signed vertex count is given.
inline std::string PolygonRecord(int polygon, int signed_count, int vertex) {
    return fixed::F(10.0 + vertex, 7, 3) + fixed::F(-20.0, 8, 3) + fixed::I(polygon, 3) + fixed::I(signed_count, 3) +
           fixed::I(vertex, 3);
}

// A line after the framing; its columns do not matter where it stands for the first survey line.
inline const std::string kFirstSurveyLine = "00420001 SURVEY01      17   4210      1   4210 9999";
