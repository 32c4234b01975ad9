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

// Shows the alerts of a registry operation in order.
void ShowRegistryAlerts(platform::Dialogs& dialogs, const std::vector<RegistryAlert>& alerts);

// Shows the alerts of a registry operation and gives its result.
template <typename Result>
Result Shown(platform::Dialogs& dialogs, RegistryResult<Result> result) {
    ShowRegistryAlerts(dialogs, result.alerts);
    return std::move(result.value);
}

}  // namespace talvun
