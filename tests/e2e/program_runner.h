#pragma once
// Runs a built program in a folder with a controlled environment and collects what it wrote.
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace e2e {

struct Outcome {
    std::string window;  // standard output
    std::string errors;               // standard error
    int status = -1;
};

inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

// Window lines as standard output holds them: each ended by a line feed. A line may hold a
// carriage return and line feed of its own (a message with a line break).
inline std::string Text(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text.append(line).append("\n");
    return text;
}

// What a run may be given beyond its arguments.
struct RunInput {
    std::string answers;  // TALVEN_ANSWERS for message boxes with a choice; none when empty
    std::string typed;    // standard input; empty reads as the end of input
};

// Runs TALVEN_BIN_DIR/program with `args` in `folder`. The run date is fixed, the settings folder
// is empty, and no emulated machine or scripted answers leak in from the caller's environment.
inline Outcome Run(const test_support::TempFolder& folder, const std::string& program,
                   const std::vector<std::string>& args, const RunInput& input = {}) {
    test_support::TempFolder captures;
    // Built by appending: GCC 12 warns falsely on a literal + a temporary string.
    std::string command = "cd ";
    command.append(Quoted(folder.path()))
        .append(" && env -u TALVEN_MACHINE -u TALVEN_ANSWERS TALVEN_RUN_DATE=20260115 XDG_CONFIG_HOME=")
        .append(Quoted(captures / "config"));
    if (!input.answers.empty()) command.append(" TALVEN_ANSWERS=").append(Quoted(input.answers));
    command.append(" ").append(Quoted(std::string(TALVEN_BIN_DIR) + "/" + program));
    for (const auto& arg : args) command.append(" ").append(Quoted(arg));
    command.append(" > ").append(Quoted(captures / "stdout")).append(" 2> ").append(Quoted(captures / "stderr"));
    if (input.typed.empty()) {
        command.append(" < /dev/null");
    } else {
        const std::string typed = captures.write("stdin", input.typed);
        command.append(" < ").append(Quoted(typed));
    }
    Outcome outcome;
    const int status = std::system(command.c_str());
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.window = test_support::read_file(captures / "stdout");
    outcome.errors = test_support::read_file(captures / "stderr");
    return outcome;
}

}  // namespace e2e
