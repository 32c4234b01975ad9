#pragma once
// The command line of a run and what is derived from it.
#include <cstdint>
#include <string>
#include <vector>

struct RunContext {
    std::string DataBase = std::string(6, ' ');   // argument 1, blank-padded to 6
    std::string SearchKey = std::string(8, ' ');  // argument 2, blank-padded to 8
    int SearchKeyLength = 0;
    std::string PathInv;       // argument 3, native folder ending in the separator
    std::string PathWork;      // argument 4, native folder ending in the separator
    std::string SearchFolder;  // PathWork + search key + separator; empty until the command line is read
    std::int32_t RunDate = 0;  // YYYYMMDD
    bool DebugMode = false;

    std::string key() const { return SearchKey.substr(0, SearchKeyLength); }
    // The first three characters of the data base code: "aro", "trk", "hyd" or anything else.
    std::string family() const { return DataBase.substr(0, 3); }
};

class MessageBox;

// GetKeyedArgument: argument number `position` (1 = first after the program name) with every '?'
// turned into a blank; -1 when there is no such argument. The label only names the argument.
int GetKeyedArgument(const std::vector<std::string>& args, int position, const char* label, std::string& value);

// Fills the context from the arguments (program name excluded) or stops the run through the
// message box. Creates a missing search folder inside an existing work folder.
void ReadCommandLine(const std::vector<std::string>& args, std::int32_t run_date, RunContext& ctx, MessageBox& box);
