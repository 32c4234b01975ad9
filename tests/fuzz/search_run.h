#pragma once
// The command line of the search the fuzz targets read criteria for: search key FUZZ on the given
// data base, run on the date the tests use.
#include <string>

#include "magscan/format/run_context.h"

namespace fuzz {

inline RunContext SearchRun(const std::string& data_base) {
    RunContext run;
    run.DataBase = data_base;
    run.SearchKey = "FUZZ    ";
    run.SearchKeyLength = 4;
    run.RunDate = 20260115;
    return run;
}

}  // namespace fuzz
