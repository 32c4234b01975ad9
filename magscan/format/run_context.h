#pragma once
// What a run is told on its command line, and what is derived from it.
#include <cstdint>
#include <string>

#include "magscan/format/family.h"

struct RunContext {
    std::string DataBase = std::string(6, ' ');   // argument 1, blank-padded to 6
    std::string SearchKey = std::string(8, ' ');  // argument 2, blank-padded to 8
    int SearchKeyLength = 0;
    std::string PathInv;       // argument 3, native folder ending in the separator
    std::string PathWork;      // argument 4, native folder ending in the separator
    std::string SearchFolder;  // PathWork + search key + separator; empty until the command line is read
    std::int32_t RunDate = 0;  // YYYYMMDD
    bool DebugMode = false;

    // The search key at its own length, as file names use it.
    std::string key() const { return SearchKey.substr(0, SearchKeyLength); }
    Family family() const { return FamilyOf(DataBase); }
};
