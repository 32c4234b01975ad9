// area_builder: writes an area definition file (.arf) of predefined areas from readable text.
// Usage: area_builder INPUT FOLDER DATABASE
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "magscan/format/fixed_format.h"
#include "tools/lib/area_text.h"
#include "tools/lib/tool_main.h"

namespace {

constexpr const char* kUsage =
    "Usage: area_builder [-q] INPUT FOLDER DATABASE\n"
    "  writes FOLDER/DATABASE.arf (the code blank-padded to 6 characters) from the areas in INPUT:\n"
    "  AREA key [comment], one \"latitude longitude\" line per vertex, END\n";

// Binary mode keeps line ends as they are in the file; a file that cannot be opened is an
// InputError before any parsing, and the padded code is handed on to the reader.
std::vector<area_tool::AreaInput> ReadInput(const std::string& path, const std::string& data_base) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw area_tool::InputError("cannot read " + path);
    return area_tool::ReadAreaText(in, path, data_base);
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    // Closing before the check also reports a failure to flush the last buffered lines, and a file
    // that never opened fails here too.
    out.close();
    if (!out) throw area_tool::InputError("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    return builder::RunTool("area_builder", kUsage, argc, argv, [](const std::vector<std::string>& args) {
        // Any argument of two or more characters beginning with '-' is refused, so a lone "-"
        // stays a file name.
        for (const std::string& arg : args)
            if (arg.size() > 1 && arg[0] == '-') throw builder::UnknownOption(arg);
        if (args.size() != 3) throw builder::UsageError("expected INPUT, FOLDER and DATABASE");
        // Padded to 6 characters as the usage says, for example "ABC" becomes "ABC   "; the length
        // check on the next line reads args[2], the code as given.
        const std::string data_base = fixed::A(args[2], 6);
        if (args[2].size() > 6) throw area_tool::InputError("data base code '" + args[2] + "' is longer than 6 characters");
        const auto areas = ReadInput(args[0], data_base);
        std::string folder = args[1];
        // For example "out" and "ABC" give "out/ABC   .arf"; an empty FOLDER leaves the path
        // relative to the working folder, "ABC   .arf".
        if (!folder.empty() && folder.back() != '/') folder.push_back('/');
        const std::string path = folder + data_base + ".arf";
        WriteLines(path, area_tool::AreaDefinitionLines(areas));
        std::cout << "wrote " << path << " (areas: " << areas.size() << ")\n";
    });
}
