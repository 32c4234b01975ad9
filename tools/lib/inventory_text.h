#pragma once
// The builder's readable input: one line per item, a keyword first. See README.md, "Inventory
// builder input", for the format.
#include <istream>
#include <string>

#include "tools/lib/survey_input.h"

namespace builder {

// Reads the whole input. Fills what the text leaves to the builder: stretch lengths from the
// positions, digital records and track miles from the points. Throws InputError naming
// `file_name` and the line on malformed input.
InventoryInput ReadInventoryText(std::istream& in, const std::string& file_name, Family family);

}  // namespace builder
