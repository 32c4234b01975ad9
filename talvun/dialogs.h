#pragma once
// The uninstaller's dialogs, shown through the bound platform dialogs. Each dialog's title is the
// one the class library gives its kind: "Error", "Warning", "Confirm", and the application title
// for a plain message.
#include <string>
#include <string_view>

namespace talvun {

// A line break inside a message.
inline constexpr std::string_view kLineBreak = "\r\n";

// The application title, also the title of plain messages.
inline constexpr std::string_view kApplicationTitle = "TALVEN Uninstall";

// Error icon, button OK.
void ShowErrorDialog(std::string_view text);
// Plain message box with an OK button.
void ShowPlainMessage(std::string_view text);
// Question icon, buttons Yes and No; true on Yes.
bool AskConfirmation(std::string_view text);
// Warning icon, buttons Yes and No; true on Yes.
bool AskWarning(std::string_view text);

}  // namespace talvun
