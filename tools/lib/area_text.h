#pragma once
// The area tool's readable input: areas of one data base, each an AREA line with its key and an
// optional comment, one "latitude longitude" line per vertex, and an END line. See README.md,
// "Predefined areas", for the format.
#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/lib/area_shape.h"

namespace area_tool {

// Malformed input; the message names the file and the line.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct AreaInput {
    std::string key;      // 8 characters, lower case, beginning with the data base code
    std::string comment;  // up to 8 characters
    AreaShape shape;
    std::size_t line = 0;  // of the AREA line
};

// Reads every area; `data_base` is the code the keys must begin with (blank-padded to 6).
// Throws InputError naming `file_name` and the line on malformed input.
std::vector<AreaInput> ReadAreaText(std::istream& in, const std::string& file_name, const std::string& data_base);

// The area definition file's lines of the areas, in input order.
std::vector<std::string> AreaDefinitionLines(const std::vector<AreaInput>& areas);

}  // namespace area_tool
