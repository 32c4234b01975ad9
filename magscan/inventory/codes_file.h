#pragma once
// The codes file (.cod) of an inventory: one line per project, the code in columns 1-4, a blank,
// the name in columns 6-20, and last the line whose code is "ZZZZ", whose name stands for every
// project the file does not list.
#include <string>
#include <string_view>

#include "magscan/format/text_files.h"

inline constexpr std::string_view kUnlistedProjectCode = "ZZZZ";

// One line of the codes file.
std::string CodesLine(std::string_view code, std::string_view name);

// The 15-character name of a project code, read from the file's first line on, with a blank code
// to start from, so that an unlisted project takes the name of the "ZZZZ" line. A file without
// that line names it with blanks.
std::string ProjectName(TextInput& codes_file, std::string_view project_code);
