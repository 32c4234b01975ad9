#pragma once
// The uninstaller's dialogs. Each dialog's title is the one the class library gives its kind:
// "Error", "Warning", "Confirm", and the application title for a plain message.
#include <string_view>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "talvun/suite_registry.h"

namespace talvun {

// Error icon, button OK.
void ShowErrorDialog(platform::Dialogs& dialogs, std::string_view text);
// Plain message box with an OK button.
void ShowPlainMessage(platform::Dialogs& dialogs, std::string_view text);
// Question icon, buttons Yes and No; true on Yes.
bool AskConfirmation(platform::Dialogs& dialogs, std::string_view text);
// Warning icon, buttons Yes and No; true on Yes.
bool AskWarning(platform::Dialogs& dialogs, std::string_view text);

// The answers of an unattended removal, as deployment tools need them: every box is one line
// "[caption] text" on standard error; a confirmation is answered Yes, the warning that asks about
// files on the network No unless network copies are to be removed, any other box OK.
class DeploymentAnswers final : public platform::Dialogs {
public:
    explicit DeploymentAnswers(bool remove_network_copies) : remove_network_copies_(remove_network_copies) {}
    platform::Answer message_box(std::string_view text, std::string_view caption,
                                 const platform::BoxStyle& style) override;

private:
    bool remove_network_copies_;
};

// Shows the alerts of a registry operation in order.
void ShowRegistryAlerts(platform::Dialogs& dialogs, const std::vector<RegistryAlert>& alerts);

// Shows the alerts of a registry operation and gives its result.
template <typename Result>
Result Shown(platform::Dialogs& dialogs, RegistryResult<Result> result) {
    ShowRegistryAlerts(dialogs, result.alerts);
    return std::move(result.value);
}

}  // namespace talvun
