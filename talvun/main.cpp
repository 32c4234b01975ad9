// The uninstaller's entry: reads the command line, opens the machine this process runs on, makes
// the context every step works in, then runs the window until it closes, or runs the removal
// once as a dry run.
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/change_recording.h"
#include "platform/command_convention.h"
#include "platform/dry_run_files.h"
#include "platform/dry_run_registry.h"
#include "platform/machine_services.h"
#include "platform/message_box.h"
#include "platform/terminal.h"
#include "platform/window_view.h"
#include "talvun/change_log.h"
#include "talvun/command_line.h"
#include "talvun/dialogs.h"
#include "talvun/dry_run_report.h"
#include "talvun/texts.h"
#include "talvun/uninstall_main.h"

namespace {

// The machine's changes go to the dry-run layers, which keep them in memory; the changes they
// accept are printed, then the lines and caption the window would show, then the summary.
int RunDry(platform::MachineServices& machine, platform::Dialogs& dialogs, bool verbose) {
    platform::DryRunFiles files(machine.files(), machine.system());
    platform::DryRunRegistry registry(machine.registry());
    platform::DryRunShellLinks links(files);
    talvun::DryRunReport report(verbose ? &std::cerr : nullptr);
    platform::RecordingFiles recorded_files(files, report);
    platform::RecordingRegistry recorded_registry(registry, report);
    platform::RecordingShellLinks recorded_links(links, files, report);
    platform::RecordingDialogs recorded_dialogs(dialogs, report);
    talvun::UninstallContext context{
        talvun::Machine{recorded_files, recorded_registry, machine.system(), recorded_links, recorded_dialogs}, {}, {}};
    const talvun::RunReport shown = talvun::RunOnce(context);
    const talvun::MachineStates states{machine.files(), files, machine.registry(), registry};
    report.write_changes(std::cout, states, verbose);
    for (const std::string& line : shown.lines) std::cout << line << '\n';
    if (shown.caption) std::cout << *shown.caption << '\n';
    report.write_summary(std::cout, states);
    std::cout << std::flush;
    return context.discovery.SettingsObject ? talvun::kExitRemoved : talvun::kExitNotInstalled;
}

// The lines of a run that tell of something left that should have gone.
bool TellsOfAFailure(const std::string& line) {
    for (std::string_view start : {std::string_view("Unable to remove TALVEN File Type"),
                                   std::string_view("Unable to remove TALVEN Uninstall"),
                                   std::string_view("Unable to remove TALVEN Registry"), talvun::kInvalidFolderLine,
                                   talvun::kNotSuiteFolderLine, talvun::kOddNameLine,
                                   std::string_view("TALVEN Initialization File Kept")})
        if (line.starts_with(start)) return true;
    return false;
}

// One press of Uninstall without the window, the questions answered as a deployment tool needs.
int RunUnattended(platform::MachineServices& machine, platform::Dialogs& dialogs, talvun::ChangeLog* log) {
    std::optional<platform::RecordingFiles> recorded_files;
    std::optional<platform::RecordingRegistry> recorded_registry;
    std::optional<platform::RecordingShellLinks> recorded_links;
    std::optional<platform::RecordingDialogs> recorded_dialogs;
    if (log) {
        recorded_files.emplace(machine.files(), *log);
        recorded_registry.emplace(machine.registry(), *log);
        recorded_links.emplace(machine.shell_links(), machine.files(), *log);
        recorded_dialogs.emplace(dialogs, *log);
    }
    talvun::UninstallContext context{
        talvun::Machine{log ? static_cast<platform::WindowsFiles&>(*recorded_files) : machine.files(),
                        log ? static_cast<platform::Registry&>(*recorded_registry) : machine.registry(),
                        machine.system(),
                        log ? static_cast<platform::ShellLinks&>(*recorded_links) : machine.shell_links(),
                        log ? static_cast<platform::Dialogs&>(*recorded_dialogs) : dialogs},
        {},
        {}};
    const talvun::RunReport shown = talvun::RunOnce(context, log);
    for (const std::string& line : shown.lines) std::cout << line << '\n';
    if (shown.caption) std::cout << *shown.caption << '\n';
    std::cout << std::flush;
    if (!context.discovery.SettingsObject) return talvun::kExitNotInstalled;
    if (!context.run.folder_refused && !context.run.step_failed && shown.caption) return talvun::kExitRemoved;
    for (const std::string& line : shown.lines)
        if (TellsOfAFailure(line)) std::cerr << "talvun: not done: " << line << '\n';
    return talvun::kExitStepFailed;
}

// Every change of the machine passes the log on its way down, with its result.
int RunWindowWithLog(platform::MachineServices& machine, platform::Dialogs& dialogs, talvun::ChangeLog& log) {
    platform::RecordingFiles files(machine.files(), log);
    platform::RecordingRegistry registry(machine.registry(), log);
    platform::RecordingShellLinks links(machine.shell_links(), machine.files(), log);
    platform::RecordingDialogs recorded_dialogs(dialogs, log);
    talvun::UninstallContext context{talvun::Machine{files, registry, machine.system(), links, recorded_dialogs}, {}, {}};
    const std::unique_ptr<platform::WindowView> view = platform::console_window_view();
    return talvun::RunApplication(context, *view, &log);
}

int RunWindow(platform::MachineServices& machine, platform::Dialogs& dialogs) {
    talvun::UninstallContext context{
        talvun::Machine{machine.files(), machine.registry(), machine.system(), machine.shell_links(), dialogs}, {}, {}};
    const std::unique_ptr<platform::WindowView> view = platform::console_window_view();
    return talvun::RunApplication(context, *view);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // Started with options from a console (Windows), the usage, version, dry run and errors go there.
    if (!arguments.empty()) platform::attach_parent_console();
    const talvun::CommandLine command = talvun::ParseCommandLine(arguments);
    if (!command.error.empty()) {
        std::cerr << platform::UsageErrorText("talvun", command.error);
        return platform::kExitUsage;
    }
    if (command.mode == talvun::ProgramMode::Help) {
        std::cout << talvun::UsageText(platform::machine_help());
        return 0;
    }
    if (command.mode == talvun::ProgramMode::Version) {
        std::cout << talvun::VersionText();
        return 0;
    }
    const bool dry = command.mode == talvun::ProgramMode::DryRun;
    const bool unattended = command.mode == talvun::ProgramMode::Unattended;
    // A dry run answers its questions from TALVEN_ANSWERS, also on a terminal; an unattended one
    // answers them itself.
    talvun::DeploymentAnswers deployment_answers(command.remove_network_copies);
    platform::Dialogs& dialogs = unattended ? deployment_answers
                                 : dry      ? platform::unattended_dialogs()
                                            : platform::console_dialogs();
    try {
        std::unique_ptr<talvun::ChangeLog> log;
        if (command.log_file) {
            log = std::make_unique<talvun::ChangeLog>(*command.log_file, platform::machine_location());
            if (!log->is_open()) {
                std::cerr << "talvun: cannot open the log file " << *command.log_file << ": " << log->open_failure()
                          << '\n';
                return 1;
            }
        }
        const std::unique_ptr<platform::MachineServices> machine = platform::open_machine();
        if (dry) return RunDry(*machine, dialogs, command.verbose);
        if (unattended) return RunUnattended(*machine, dialogs, log.get());
        if (log) return RunWindowWithLog(*machine, dialogs, *log);
        return RunWindow(*machine, dialogs);
    } catch (const std::exception& failure) {
        // Nothing has been changed when the machine cannot be opened.
        talvun::ShowErrorDialog(dialogs, failure.what());
    }
    return 0;
}
