#include "talvun/dialogs.h"

#include "talvun/platform_services.h"

namespace talvun {
namespace {

platform::Answer show(std::string_view text, std::string_view caption, platform::Buttons buttons, platform::Icon icon) {
    platform::BoxStyle style;
    style.buttons = buttons;
    style.icon = icon;
    return MachineDialogs().message_box(text, caption, style);
}

}  // namespace

void ShowErrorDialog(std::string_view text) { show(text, "Error", platform::Buttons::Ok, platform::Icon::Stop); }

void ShowPlainMessage(std::string_view text) {
    show(text, kApplicationTitle, platform::Buttons::Ok, platform::Icon::None);
}

bool AskConfirmation(std::string_view text) {
    return show(text, "Confirm", platform::Buttons::YesNo, platform::Icon::Question) == platform::Answer::Yes;
}

bool AskWarning(std::string_view text) {
    return show(text, "Warning", platform::Buttons::YesNo, platform::Icon::Exclamation) == platform::Answer::Yes;
}

}  // namespace talvun
