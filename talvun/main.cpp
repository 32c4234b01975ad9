// The uninstaller's entry: reads the command line, opens the machine it runs on, then runs the
// window until it closes, or runs the removal once as a dry run.
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/change_recording.h"
#include "platform/dry_run_files.h"
#include "platform/dry_run_registry.h"
#include "platform/emulated/emulated_machine.h"
#include "platform/message_box.h"
#include "platform/window_view.h"
#include "talvun/change_log.h"
#include "talvun/command_line.h"
#include "talvun/dialogs.h"
#include "talvun/platform_services.h"
#include "talvun/uninstall_main.h"

namespace {

// The machine's changes go to the dry-run layers, which keep them in memory; each change they
// accept is printed, then the lines and caption the window would show.
int RunDry(platform::EmulatedMachine& machine, platform::Dialogs& dialogs) {
    platform::DryRunFiles files(machine.files(), machine.system());
    platform::DryRunRegistry registry(machine.registry());
    platform::DryRunShellLinks links(files);
    talvun::DryRunReport report(std::cout);
    platform::RecordingFiles recordedFiles(files, report);
    platform::RecordingRegistry recordedRegistry(registry, report);
    platform::RecordingShellLinks recordedLinks(links, files, report);
    talvun::BindPlatform(
        talvun::PlatformServices{&recordedFiles, &recordedRegistry, &machine.system(), &dialogs, &recordedLinks});
    const talvun::RunReport shown = talvun::RunOnce();
    talvun::BindPlatform(talvun::PlatformServices{nullptr, nullptr, nullptr, &dialogs});
    for (const std::string& line : shown.lines) std::cout << line << '\n';
    if (shown.caption) std::cout << *shown.caption << '\n';
    std::cout << std::flush;
    return 0;
}

// Every change of the machine passes the log on its way down, with its result.
int RunWindowWithLog(platform::EmulatedMachine& machine, platform::Dialogs& dialogs, talvun::ChangeLog& log) {
    platform::RecordingFiles files(machine.files(), log);
    platform::RecordingRegistry registry(machine.registry(), log);
    platform::RecordingShellLinks links(machine.shell_links(), machine.files(), log);
    talvun::BindPlatform(talvun::PlatformServices{&files, &registry, &machine.system(), &dialogs, &links});
    const std::unique_ptr<platform::WindowView> view = platform::console_window_view();
    const int code = talvun::RunApplication(*view, &log);
    talvun::BindPlatform(talvun::PlatformServices{nullptr, nullptr, nullptr, &dialogs});
    return code;
}

int RunWindow(platform::EmulatedMachine& machine, platform::Dialogs& dialogs) {
    talvun::BindPlatform(talvun::PlatformServices{&machine.files(), &machine.registry(), &machine.system(), &dialogs,
                                                  &machine.shell_links()});
    const std::unique_ptr<platform::WindowView> view = platform::console_window_view();
    return talvun::RunApplication(*view);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const talvun::CommandLine command = talvun::ParseCommandLine(arguments);
    if (!command.error.empty()) {
        std::cerr << "talvun: " << command.error << "\nTry 'talvun --help' for more information.\n";
        return 1;
    }
    if (command.mode == talvun::ProgramMode::Help) {
        std::cout << talvun::UsageText();
        return 0;
    }
    if (command.mode == talvun::ProgramMode::Version) {
        std::cout << talvun::VersionText();
        return 0;
    }
    const bool dry = command.mode == talvun::ProgramMode::DryRun;
    // A dry run answers its questions from TALVEN_ANSWERS, also on a terminal.
    platform::Dialogs& dialogs = dry ? platform::unattended_dialogs() : platform::console_dialogs();
    talvun::BindPlatform(talvun::PlatformServices{nullptr, nullptr, nullptr, &dialogs});
    try {
        const std::string root = platform::default_machine_root();
        std::unique_ptr<talvun::ChangeLog> log;
        if (command.logFile) {
            log = std::make_unique<talvun::ChangeLog>(*command.logFile, root);
            if (!log->IsOpen()) {
                std::cerr << "talvun: cannot open the log file " << *command.logFile << '\n';
                return 1;
            }
        }
        platform::EmulatedMachine machine(root);
        if (dry) return RunDry(machine, dialogs);
        if (log) return RunWindowWithLog(machine, dialogs, *log);
        return RunWindow(machine, dialogs);
    } catch (const std::exception& failure) {
        // Nothing has been changed when the machine cannot be opened.
        talvun::ShowErrorDialog(failure.what());
    }
    return 0;
}
