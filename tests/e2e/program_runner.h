#pragma once
// Runs a built program in a folder with a controlled environment and collects what it wrote.
//
// With TALVEN_E2E_WRAPPER (a command such as scripts/run-on-wine.sh) and TALVEN_E2E_WINDOWS_BIN
// (the folder of the Windows programs) set, a program that has an .exe there runs as that .exe
// through the wrapper instead, so the same cases drive the Windows build. Such a run is always
// unattended (TALVEN_ANSWERS set, maybe empty); an argument that names an existing native path
// by its absolute path is handed over as that path on Wine's drive Z:; and what the run wrote
// (standard output, standard error, files in the folder) is read back with its Windows line ends
// and backslashes turned into the Linux ones, so the Linux expectations hold for both builds.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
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

// The Windows program and its wrapper for `program`, when the Windows build is under test.
struct WindowsProgram {
    std::string wrapper;
    std::string exe;
};

inline std::optional<WindowsProgram> WindowsBuildOf(const std::string& program) {
    const char* wrapper = std::getenv("TALVEN_E2E_WRAPPER");
    const char* bin = std::getenv("TALVEN_E2E_WINDOWS_BIN");
    if (!wrapper || !*wrapper || !bin || !*bin) return std::nullopt;
    const std::string exe = std::string(bin) + "/" + program + ".exe";
    std::error_code error;
    if (!std::filesystem::is_regular_file(exe, error)) return std::nullopt;
    return WindowsProgram{wrapper, exe};
}

// Text written by the Windows build in the form the Linux build writes: CR LF as LF, '\' as '/',
// Wine's drive Z: as the native root.
inline std::string LinuxForm(const std::string& text) {
    std::string form;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        form.push_back(text[i] == '\\' ? '/' : text[i]);
    }
    for (std::size_t at = form.find("Z:/"); at != std::string::npos; at = form.find("Z:/", at))
        form.erase(at, 2);
    return form;
}

// Window lines as standard output holds them: each ended by a line feed. A line may hold a
// carriage return and line feed of its own (a message with a line break); where the Windows build
// is under test, that one reads as a line feed too, as the run's own output does.
inline std::string Text(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text.append(line).append("\n");
    if (std::getenv("TALVEN_E2E_WRAPPER") && std::getenv("TALVEN_E2E_WINDOWS_BIN")) return LinuxForm(text);
    return text;
}

// The files below a folder with the time each was last written.
inline std::map<std::string, std::filesystem::file_time_type> FileTimes(const std::string& folder) {
    std::map<std::string, std::filesystem::file_time_type> times;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error)) times[it->path().string()] = it->last_write_time(error);
    return times;
}

// Turns every file the run wrote into its Linux form.
inline void ReadBackWindowsFiles(const std::string& folder,
                                 const std::map<std::string, std::filesystem::file_time_type>& before) {
    for (const auto& [path, time] : FileTimes(folder)) {
        const auto earlier = before.find(path);
        if (earlier != before.end() && earlier->second == time) continue;
        const std::string text = test_support::read_file(path);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << LinuxForm(text);
    }
}

// An absolute native path that exists, as the Windows program sees it under Wine.
inline std::string WindowsArgument(const std::string& arg) {
    std::error_code error;
    if (arg.empty() || arg[0] != '/' || !std::filesystem::exists(arg, error)) return arg;
    std::string path = "Z:" + arg;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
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
    const auto windows = WindowsBuildOf(program);
    // Built by appending: GCC 12 warns falsely on a literal + a temporary string.
    std::string command = "cd ";
    command.append(Quoted(folder.path()))
        .append(" && env -u TALVEN_MACHINE -u TALVEN_ANSWERS TALVEN_RUN_DATE=20260115 XDG_CONFIG_HOME=")
        .append(Quoted(captures / "config"));
    if (!input.answers.empty() || windows) command.append(" TALVEN_ANSWERS=").append(Quoted(input.answers));
    if (windows)
        command.append(" ").append(Quoted(windows->wrapper)).append(" ").append(Quoted(windows->exe));
    else
        command.append(" ").append(Quoted(std::string(TALVEN_BIN_DIR) + "/" + program));
    for (const auto& arg : args) command.append(" ").append(Quoted(windows ? WindowsArgument(arg) : arg));
    command.append(" > ").append(Quoted(captures / "stdout")).append(" 2> ").append(Quoted(captures / "stderr"));
    if (input.typed.empty()) {
        command.append(" < /dev/null");
    } else {
        const std::string typed = captures.write("stdin", input.typed);
        command.append(" < ").append(Quoted(typed));
    }
    const auto files_before = windows ? FileTimes(folder.path()) : decltype(FileTimes("")){};
    Outcome outcome;
    const int status = std::system(command.c_str());
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.window = test_support::read_file(captures / "stdout");
    outcome.errors = test_support::read_file(captures / "stderr");
    if (windows) {
        outcome.window = LinuxForm(outcome.window);
        outcome.errors = LinuxForm(outcome.errors);
        ReadBackWindowsFiles(folder.path(), files_before);
    }
    return outcome;
}

}  // namespace e2e
