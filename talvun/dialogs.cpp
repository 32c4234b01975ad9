/*
 * Wraps the platform message box in the four dialog kinds the uninstaller uses, each fixing its
 * caption, buttons and icon. DeploymentAnswers answers every box without a user. It tells the
 * network warning apart from a confirmation only by the Exclamation icon, so AskWarning is the
 * only asking call whose answer there can be No.
 */
#include "talvun/dialogs.h"

#include <iostream>
#include <string>

#include "talvun/texts.h"

namespace talvun {
namespace {

platform::Answer Show(platform::Dialogs& dialogs, std::string_view text, std::string_view caption,
                      platform::Buttons buttons, platform::Icon icon) {
    platform::BoxStyle style;
    style.buttons = buttons;
    style.icon = icon;
    return dialogs.message_box(text, caption, style);
}

}  // namespace

void ShowErrorDialog(platform::Dialogs& dialogs, std::string_view text) {
    Show(dialogs, text, "Error", platform::Buttons::Ok, platform::Icon::Stop);
}

void ShowPlainMessage(platform::Dialogs& dialogs, std::string_view text) {
    Show(dialogs, text, kApplicationTitle, platform::Buttons::Ok, platform::Icon::None);
}

bool AskConfirmation(platform::Dialogs& dialogs, std::string_view text) {
    return Show(dialogs, text, "Confirm", platform::Buttons::YesNo, platform::Icon::Question) == platform::Answer::Yes;
}

platform::Answer DeploymentAnswers::message_box(std::string_view text, std::string_view caption,
                                                const platform::BoxStyle& style) {
    std::string line;
    // Line breaks become spaces so that each box takes exactly one line of the log; "a\r\nb"
    // becomes "a  b".
    for (char c : text) line.push_back(c == '\r' || c == '\n' ? ' ' : c);
    std::cerr << '[' << caption << "] " << line << std::endl;
    // A box with only an OK button is answered Ok, whatever its text.
    if (style.buttons != platform::Buttons::YesNo) return platform::Answer::Ok;
    // The network question is the only warning that asks.
    const bool network = style.icon == platform::Icon::Exclamation;
    return !network || remove_network_copies_ ? platform::Answer::Yes : platform::Answer::No;
}

bool AskWarning(platform::Dialogs& dialogs, std::string_view text) {
    return Show(dialogs, text, "Warning", platform::Buttons::YesNo, platform::Icon::Exclamation) ==
           platform::Answer::Yes;
}

void ShowRegistryAlerts(platform::Dialogs& dialogs, const std::vector<RegistryAlert>& alerts) {
    for (const RegistryAlert& alert : alerts) {
        // Any box kind other than Plain is shown as an error.
        if (alert.box == RegistryAlert::Box::Plain) ShowPlainMessage(dialogs, alert.text);
        else ShowErrorDialog(dialogs, alert.text);
    }
}

}  // namespace talvun
