// The uninstaller's entry: opens the machine it runs on, then runs the window until it closes.
#include <exception>
#include <memory>

#include "platform/emulated/emulated_machine.h"
#include "platform/message_box.h"
#include "platform/window_view.h"
#include "talvun/dialogs.h"
#include "talvun/platform_services.h"
#include "talvun/uninstall_main.h"

int main() {
    platform::Dialogs& dialogs = platform::console_dialogs();
    talvun::BindPlatform(talvun::PlatformServices{nullptr, nullptr, nullptr, &dialogs});
    try {
        platform::EmulatedMachine machine(platform::default_machine_root());
        talvun::BindPlatform(
            talvun::PlatformServices{&machine.files(), &machine.registry(), &machine.system(), &dialogs,
                                     &machine.shell_links()});
        const std::unique_ptr<platform::WindowView> view = platform::console_window_view();
        return talvun::RunApplication(*view);
    } catch (const std::exception& failure) {
        // Nothing has been changed when the machine cannot be opened.
        talvun::ShowErrorDialog(failure.what());
    }
    return 0;
}
