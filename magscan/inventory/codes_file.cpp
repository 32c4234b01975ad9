/*
 * Writes and looks up the fixed-column lines of a project codes file.
 */
#include "magscan/inventory/codes_file.h"

#include "magscan/format/fixed_columns.h"
#include "magscan/format/fixed_format.h"

std::string CodesLine(std::string_view code, std::string_view name) {
    return fixed::A(code, 4) + fixed::X(1) + fixed::A(name, 15);
}

std::string ProjectName(TextInput& codes_file, std::string_view project_code) {
    codes_file.rewind();
    std::string code(4, ' ');
    std::string name(15, ' ');
    std::string line;
    // The loop stops at the first line whose code is either the wanted one or ZZZZ, and returns
    // that line's name.
    while (code != project_code && code != kUnlistedProjectCode) {
        if (!codes_file.next_line(line)) return std::string(15, ' ');
        const FixedColumns columns(line);
        code = columns.text(1, 4);
        name = columns.text(6, 20);
    }
    return name;
}
