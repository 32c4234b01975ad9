#pragma once
// An emulated machine in a temporary folder, opened once a test has laid out its files, and the
// uninstaller's context on it, with dialogs that record every box.
#include <memory>

#include "platform/emulated/emulated_machine.h"
#include "talvun/uninstall_context.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/temp_folder.h"

namespace test_support {

class MachineContext {
public:
    // Opens the machine as the folder now holds it, with a context in its start-up state.
    talvun::UninstallContext& Open() {
        context_.reset();
        machine_ = std::make_unique<platform::EmulatedMachine>(folder.path());
        context_.reset(new talvun::UninstallContext{
            talvun::Machine{machine_->files(), machine_->registry(), machine_->system(), machine_->shell_links(),
                            dialogs},
            {},
            {}});
        return *context_;
    }
    platform::EmulatedMachine& machine() { return *machine_; }
    talvun::UninstallContext& context() { return *context_; }

    TempFolder folder;
    RecordingDialogs dialogs;

private:
    std::unique_ptr<platform::EmulatedMachine> machine_;
    std::unique_ptr<talvun::UninstallContext> context_;
};

}  // namespace test_support
