#pragma once
// The uninstaller's window (unit UnInstallMain): its controls, their texts, and the handlers of
// window creation, closing and the two buttons. "Uninstall" runs the whole removal.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_view.h"
#include "talvun/run_state.h"

namespace talvun {

inline constexpr std::string_view kVerbageBeforeRun =
    "Close any TALVEN Applications before beginning Uninstall. Uninstall will remove all TALVEN Components "
    "found on your Computer.  You may also uninstall components installed on your Network.  Note that TALVEN "
    "data files and Search files will not be deleted. ";
inline constexpr std::string_view kVerbageComplete =
    "Uninstall Complete! All accessable TALVEN Installed files have been removed.";
inline constexpr std::string_view kVerbageCompleteNonNetwork =
    "Uninstall Complete! All accessable non-Network TALVEN Installed files have been removed.";
inline constexpr std::string_view kCloseQuestion = "Are you sure you want to Exit TALVEN Uninstall?";
// The suite's uninstall entry, below the installation root.
inline constexpr const char* kUninstallEntryKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN";

struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

struct TLabel {
    std::string Name;
    TBounds Bounds;
    std::string Caption;
};

struct TPanel {
    std::string Name;
    TBounds Bounds;
};

struct TButton {
    std::string Name;
    TBounds Bounds;
    std::string Caption;  // "&" marks the access key
    bool Enabled = true;
    bool Default = false;
};

// The list box of run messages; every line added is shown at once.
class TListBox final : public MessageList {
public:
    explicit TListBox(platform::WindowView& view) : view_(view) {}
    void Add(const std::string& line) override;
    const std::vector<std::string>& Items() const { return items_; }

private:
    platform::WindowView& view_;
    std::vector<std::string> items_;
};

class TFormMain {
public:
    // Binds its list box as the run's message list for its lifetime; tells `watcher`, when given,
    // where each run stands.
    explicit TFormMain(platform::WindowView& view, RunWatcher* watcher = nullptr);
    ~TFormMain();
    TFormMain(const TFormMain&) = delete;
    TFormMain& operator=(const TFormMain&) = delete;

    // Event handlers.
    void FormCreate();
    void FormShow();
    // True when the window may close: after a completed run, or when the user confirms.
    bool FormCloseQuery();
    void ButtonOkClick();
    void ButtonExitClick();

    // Closes the window through FormCloseQuery; true when it closed.
    bool Close();
    bool IsClosed() const { return closed_; }
    // The window's content as the view shows it.
    platform::WindowContent Content() const;
    platform::WindowView& View() { return view_; }

    // Window and controls.
    std::string Caption;  // empty
    TBounds WindowBounds{0, 0, 857, 548};  // left, top, client width, client height
    bool Maximized = false;
    TLabel LabelSoftVer{"LabelSoftVer", {8, 8, 237, 29}, "TALVEN Uninstall"};
    TLabel LabelKELD{"LabelKELD", {8, 40, 449, 29}, "Merwick"};
    TPanel PanelWelcome{"PanelWelcome", {232, 128, 505, 337}};
    TLabel LabelWelcome{"LabelWelcome", {48, 16, 253, 16}, "Welcome to TALVEN Uninstall Program"};
    TPanel Image1{"Image1", {8, 8, 32, 32}};
    TPanel PanelGreeting{"PanelGreeting", {64, 48, 385, 73}};
    TLabel LabelVerbage{"LabelVerbage", {16, 8, 353, 57}, std::string(kVerbageBeforeRun)};
    TListBox ListBoxMess;
    TButton ButtonOk{"ButtonOk", {48, 296, 121, 33}, "Uninstall", true, true};
    TButton ButtonExit{"ButtonExit", {336, 296, 129, 33}, "E&xit Uninstall", true, false};

private:
    void RunSteps();
    void SetVerbage(std::string_view caption);
    void SetButtonOkEnabled(bool enabled);

    platform::WindowView& view_;
    RunWatcher* watcher_;
    bool closed_ = false;
};

// The message loop: creates and shows the window, hands each user action to its handler and
// returns the program's exit code (0) once the window has closed or the input has ended.
int RunApplication(platform::WindowView& view, RunWatcher* watcher = nullptr);

// What one run shows: the list box's lines and, after a completed run, the new caption.
struct RunReport {
    std::vector<std::string> lines;
    std::optional<std::string> caption;
};

// Creates the window without showing it and presses "Uninstall" once (the dry run).
RunReport RunOnce(RunWatcher* watcher = nullptr);

}  // namespace talvun
