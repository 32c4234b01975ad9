#pragma once
// Scenario support for the uninstaller: an emulated Windows machine in a temporary folder, laid
// out by Windows paths, and runs of the built `talvun` on it with TALVEN_MACHINE and
// TALVEN_ANSWERS set and no terminal on standard input.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/emulated/reg_file.h"
#include "tests/support/temp_folder.h"

namespace talvun_scenario {

struct RunResult {
    int exit_code = -1;
    std::string out;  // standard output: the list box lines and the final caption
    std::string err;  // standard error: the window's texts and every dialog
    std::vector<std::string> OutLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // How many times a text occurs on standard error.
    int ErrCount(const std::string& text) const {
        int count = 0;
        for (std::size_t pos = err.find(text); pos != std::string::npos; pos = err.find(text, pos + 1)) ++count;
        return count;
    }
};

inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class Machine {
public:
    const std::string& root() const { return machine_.path(); }
    // A folder outside the machine: the default current folder of a run.
    const std::string& outside() const { return work_.path(); }

    // The native path of a drive path ("C:\a\b") or network path ("\\server\share\x"), taken
    // literally (the test lays out its own names).
    std::string Native(const std::string& windows_path) const {
        std::string relative;
        if (windows_path.rfind("\\\\", 0) == 0) {
            relative = "UNC/" + windows_path.substr(2);
        } else {
            relative = std::string(1, windows_path.at(0)) + "/" + windows_path.substr(std::min<std::size_t>(3, windows_path.size()));
        }
        for (char& c : relative)
            if (c == '\\') c = '/';
        return machine_.at(relative);
    }
    std::string Relative(const std::string& windows_path) const { return Native(windows_path).substr(root().size() + 1); }

    void File(const std::string& windows_path, const std::string& content) const {
        machine_.write(Relative(windows_path), content);
    }
    void Folder(const std::string& windows_path) const { machine_.make_folder(Relative(windows_path)); }
    std::string Read(const std::string& windows_path) const { return machine_.read(Relative(windows_path)); }
    bool Exists(const std::string& windows_path) const { return machine_.exists(Relative(windows_path)); }

    void MachineIni(const std::string& text) const { machine_.write("machine.ini", text); }
    void RegistryText(const std::string& text) const { machine_.write("registry.reg", text); }
    std::string RegistryFile() const { return machine_.read("registry.reg"); }
    bool HasRegistryFile() const { return machine_.exists("registry.reg"); }
    platform::MemoryRegistry Registry() const {
        return platform::MemoryRegistry(platform::parse_reg_file(RegistryFile()));
    }

    // Runs the built program in `current_folder` (default: a folder outside the machine).
    RunResult Run(const std::string& answers, const std::string& current_folder = "") const {
        const std::string folder = current_folder.empty() ? outside() : current_folder;
        const std::string out = work_.at("stdout.txt"), err = work_.at("stderr.txt");
        const std::string command = "cd " + Quoted(folder) + " && env TALVEN_MACHINE=" + Quoted(root()) +
                                    " TALVEN_ANSWERS=" + Quoted(answers) + " " +
                                    Quoted(std::string(TALVEN_BIN_DIR) + "/talvun") + " </dev/null >" + Quoted(out) +
                                    " 2>" + Quoted(err);
        const int status = std::system(command.c_str());
        RunResult result;
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = work_.read("stdout.txt");
        result.err = work_.read("stderr.txt");
        std::filesystem::remove(out);
        std::filesystem::remove(err);
        return result;
    }

private:
    test_support::TempFolder machine_;
    test_support::TempFolder work_;
};

}  // namespace talvun_scenario
