#pragma once
// The command line of a run: data base code, search key, inventory folder and work folder.
#include <cstdint>
#include <string>
#include <vector>

#include "magscan/format/run_context.h"

class MessageBox;

// GetKeyedArgument: argument number `position` (1 = first after the program name) with every '?'
// turned into a blank; -1 when there is no such argument. The label only names the argument.
int GetKeyedArgument(const std::vector<std::string>& args, int position, const char* label, std::string& value);

// Fills the context from the arguments (program name excluded) or stops the run through the
// message box. Creates a missing search folder inside an existing work folder.
void ReadCommandLine(const std::vector<std::string>& args, std::int32_t run_date, RunContext& ctx, MessageBox& box);
