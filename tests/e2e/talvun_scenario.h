#pragma once
// Scenario support for the uninstaller: an emulated Windows machine in a temporary folder, laid
// out by Windows paths, and runs of the built `talvun` on it with TALVEN_MACHINE and
// TALVEN_ANSWERS set and no terminal on standard input. Every run that presses "Uninstall" first
// is run twice, dry and real with a log, and checked to agree (talvun_dry_run_check.h).
//
// Where the Windows build is under test (TALVEN_E2E_WRAPPER and TALVEN_E2E_WINDOWS_BIN, as in
// program_runner.h), talvun.exe runs instead, through the wrapper given the machine folder first
// (scripts/run-on-wine.sh MACHINE PROGRAM.exe ...): the machine is the same folder before and
// after, its text read with CR LF as LF. A scenario that needs what Wine cannot be told skips
// there with LinuxOnly().
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/emulated/reg_file.h"
#include "tests/e2e/program_runner.h"
#include "tests/e2e/talvun_dry_run_check.h"
#include "tests/support/temp_folder.h"

namespace talvun_scenario {

// The captions a run ends with, and the line of a settings file kept for a corrected run.
inline const std::string kComplete = "Uninstall Complete! All accessable TALVEN Installed files have been removed.";
inline const std::string kIncomplete =
    "Uninstall Incomplete! Some TALVEN Installed files or settings were not removed: see the list above, correct "
    "the cause and run Uninstall again.";
inline const std::string kKept = "TALVEN Initialization File Kept (folders not cleaned)";
// A Windows XP machine of the user ann, and its all-users Programs folder.
inline const std::string kMachineIni = "[Machine]\nUserName=ann\nPlatform=NT\nVersion=5.1\n";
inline const std::string kPrograms = "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\";

inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct RunResult {
    int exit_code = -1;
    std::string out;  // standard output: the list box lines and the final caption
    std::string err;  // standard error: the window's texts and every dialog
    std::string log;  // the --log file of a real run checked against its dry run
    std::vector<std::string> OutLines() const { return LinesOf(out); }
    // How many times a text occurs on standard error.
    int ErrCount(const std::string& text) const {
        int count = 0;
        for (std::size_t pos = err.find(text); pos != std::string::npos; pos = err.find(text, pos + 1)) ++count;
        return count;
    }
};

using e2e::Quoted;

// talvun.exe and its wrapper, when the Windows build is under test.
inline std::optional<e2e::WindowsProgram> WindowsTalvun() { return e2e::WindowsBuildOf("talvun"); }

// Text a Windows run wrote as the Linux build writes it: CR LF as LF, and the Windows folder,
// which Wine spells C:\windows, as the machine's C:\WINDOWS.
inline std::string AsLinuxRunWrites(const std::string& text) {
    std::string form;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) form.push_back(text[i]);
    const std::string wine_folder = "C:\\windows\\";
    for (std::size_t at = form.find(wine_folder); at != std::string::npos; at = form.find(wine_folder, at + 1))
        form.replace(at, wine_folder.size(), "C:\\WINDOWS\\");
    return form;
}

// An absolute native path as the Windows program sees it under Wine (drive Z:).
inline std::string WineArgument(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string windows = "Z:" + path;
    for (char& c : windows)
        if (c == '/') c = '\\';
    return windows;
}

// Skips the running test where the Windows build is under test: what it needs is shown on Linux
// only, for the reason given.
#define LinuxOnly(reason)                                                              \
    do {                                                                               \
        if (talvun_scenario::WindowsTalvun()) GTEST_SKIP() << "Linux only: " << reason; \
    } while (false)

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

    // Runs the built program in `current_folder` (default: a folder outside the machine). A run
    // whose first action presses "Uninstall" is first run dry with the answers that follow it.
    RunResult Run(const std::string& answers, const std::string& current_folder = "") const {
        const std::string folder = current_folder.empty() ? outside() : current_folder;
        const std::string first = answers.substr(0, answers.find(','));
        if (first != "UNINSTALL") return Program({}, answers, folder);
        const std::string after_press = first.size() < answers.size() ? answers.substr(first.size() + 1) : "";
        return CheckedAgainstDryRun(answers, after_press, folder);
    }

    // Runs the built program with these arguments, without the dry-run check.
    RunResult Program(const std::vector<std::string>& args, const std::string& answers,
                      const std::string& current_folder = "") const {
        const std::string folder = current_folder.empty() ? outside() : current_folder;
        const std::string out = captures_.at("stdout.txt"), err = captures_.at("stderr.txt");
        const auto windows = WindowsTalvun();
        // The Windows program is given its machine by the wrapper, never by TALVEN_MACHINE.
        std::string command = "cd " + Quoted(folder) + " && env " +
                              (windows ? std::string("-u TALVEN_MACHINE") : "TALVEN_MACHINE=" + Quoted(root())) +
                              " TALVEN_ANSWERS=" + Quoted(answers) + " ";
        if (windows)
            command.append(Quoted(windows->wrapper)).append(" ").append(Quoted(root())).append(" ").append(Quoted(windows->exe));
        else
            command.append(Quoted(std::string(TALVEN_BIN_DIR) + "/talvun"));
        // Built by appending: GCC 12 warns falsely on a literal + a temporary string.
        for (const auto& arg : args) command.append(" ").append(Quoted(windows ? WineArgument(arg) : arg));
        command.append(" </dev/null >").append(Quoted(out)).append(" 2>").append(Quoted(err));
        const int status = std::system(command.c_str());
        RunResult result;
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = captures_.read("stdout.txt");
        result.err = captures_.read("stderr.txt");
        if (windows) {
            result.out = AsLinuxRunWrites(result.out);
            result.err = AsLinuxRunWrites(result.err);
        }
        std::filesystem::remove(out);
        std::filesystem::remove(err);
        return result;
    }

private:
    RunResult CheckedAgainstDryRun(const std::string& answers, const std::string& dry_answers,
                                   const std::string& folder) const {
        std::map<std::string, std::string> folders = {{"machine", root()}};
        if (std::filesystem::relative(folder, root()).generic_string().rfind("..", 0) == 0) folders["cwd"] = folder;
        const Snapshot before = TakeSnapshot(folders);
        // Every step, also those a later step undoes, to compare with the log.
        const RunResult dry = Program({"--dry-run", "--verbose"}, dry_answers, folder);
        EXPECT_TRUE(dry.exit_code == 0 || dry.exit_code == 3) << dry.exit_code;
        EXPECT_TRUE(TakeSnapshot(folders) == before) << "the dry run changed the machine\n" << dry.out;
        const std::string log = captures_.at("changes.log");
        RunResult real = Program({"--log", log}, answers, folder);
        real.log = captures_.read("changes.log");
        if (WindowsTalvun()) real.log = AsLinuxRunWrites(real.log);
        std::filesystem::remove(log);
        const auto [dry_changes, dry_shown] = SplitDryOutput(LinesOf(dry.out));
        const std::vector<std::string> made = MadeChanges(LinesOf(real.log));
        EXPECT_EQ(dry_changes, made) << "the dry run and the real run's log disagree (answers " << answers << ")";
        EXPECT_EQ(dry_shown, real.OutLines()) << "the dry run shows other lines than the real run";
        ExpectChangesAccountFor(before, TakeSnapshot(folders), made, PathKeys(root(), folder));
        return real;
    }

    test_support::TempFolder machine_;
    test_support::TempFolder work_;
    test_support::TempFolder captures_;
};

}  // namespace talvun_scenario
