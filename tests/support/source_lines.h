#pragma once
// The lines of a shipped MGD77T cruise as its file holds them, read apart from the import and the
// store (by the xz program), and what an extraction of a record range must give back from them.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace test_support {

// The lines of a text, each with what ends it except the line feed (a carriage return stays).
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// The lines of the .xz file at `path`: the header line, then record n on line n. Empty when xz
// cannot read it.
inline std::vector<std::string> XzLines(const std::string& path, const TempFolder& folder) {
    const std::string text = folder / "source-lines.txt";
    const std::string command = "xz -dc '" + path + "' > '" + text + "'";
    if (std::system(command.c_str()) != 0) return {};
    return Lines(read_file(text));
}

// The header line, then records `first` to `last`, as an MGD77T extraction writes them.
inline std::string RangeText(const std::vector<std::string>& source, int first, int last) {
    std::vector<std::string> expected = {source.at(0)};
    expected.insert(expected.end(), source.begin() + first, source.begin() + last + 1);
    return Joined(expected);
}

}  // namespace test_support
