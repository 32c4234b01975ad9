#pragma once
// The uninstaller's window (unit UnInstallMain): its controls, their texts and places, and the
// handlers of window creation, closing and the two buttons. "Uninstall" runs the whole removal.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_view.h"
#include "talvun/run_watcher.h"
#include "talvun/texts.h"
#include "talvun/uninstall_context.h"

namespace talvun {

inline constexpr std::string_view kVerbageBeforeRun =
    "Close any TALVEN Applications before beginning Uninstall. Uninstall will remove all TALVEN Components "
    "found on your Computer.  You may also uninstall components installed on your Network.  Note that TALVEN "
    "data files and Search files will not be deleted. ";
inline constexpr std::string_view kVerbageComplete =
    "Uninstall Complete! All accessable TALVEN Installed files have been removed.";
inline constexpr std::string_view kVerbageCompleteNonNetwork =
    "Uninstall Complete! All accessable non-Network TALVEN Installed files have been removed.";
// After a run that kept a component's files, or failed to remove a registry entry.
inline constexpr std::string_view kVerbageIncomplete =
    "Uninstall Incomplete! Some TALVEN Installed files or settings were not removed: see the list above, "
    "correct the cause and run Uninstall again.";
inline constexpr std::string_view kCloseQuestion = "Are you sure you want to Exit TALVEN Uninstall?";

// A control of the window: its name, its place in pixels relative to its parent panel (or the
// window), and how a native window draws it.
struct TControl {
    std::string name;
    std::string parent;  // empty for the window itself
    platform::Bounds bounds;
    platform::PlaceKind kind;
};

struct TLabel : TControl {
    std::string caption;
};

struct TButton : TControl {
    std::string caption;  // "&" marks the access key
    std::string action_word;  // the word of TALVEN_ANSWERS that presses it
    char key = 0;             // the key that presses it on a text screen
    bool enabled = true;
    bool is_default = false;
};

// The list box of run messages; every line added is shown at once.
class TListBox : public TControl {
public:
    TListBox(TControl place, platform::WindowView& view) : TControl(std::move(place)), view_(view) {}
    void add(const std::string& line);
    const std::vector<std::string>& items() const { return items_; }

private:
    platform::WindowView& view_;
    std::vector<std::string> items_;
};

// The run's string lists: names and values of [Path] and [Database]; they live as long as the run.
struct RunLists {
    std::vector<std::string> PathNames, PathValues;
    std::vector<std::string> DatabaseNames, DatabaseValues;
};

class TFormMain {
public:
    // Tells `watcher`, when given, where each run stands.
    TFormMain(UninstallContext& context, platform::WindowView& view, RunWatcher* watcher = nullptr);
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
    bool close();
    bool is_closed() const { return closed_; }
    // The window's content as the view shows it, with the place of every control.
    platform::WindowContent content() const;

    // Window and controls.
    std::string caption;  // empty
    platform::Bounds window_bounds{0, 0, 857, 548};  // left, top, client width, client height
    bool maximized = false;
    TLabel LabelSoftVer{{"LabelSoftVer", "", {8, 8, 237, 29}, platform::PlaceKind::Heading},
                        std::string(kApplicationTitle)};
    TLabel LabelKELD{{"LabelKELD", "", {8, 40, 449, 29}, platform::PlaceKind::Heading}, "Merwick"};
    TControl PanelWelcome{"PanelWelcome", "", {232, 128, 505, 337}, platform::PlaceKind::Panel};
    TLabel LabelWelcome{{"LabelWelcome", "PanelWelcome", {48, 16, 253, 16}, platform::PlaceKind::Title},
                        "Welcome to TALVEN Uninstall Program"};
    // The icon's place; the program has no icon of its own, so no window draws it.
    TControl Image1{"Image1", "PanelWelcome", {8, 8, 32, 32}, platform::PlaceKind::Panel};
    TControl PanelGreeting{"PanelGreeting", "PanelWelcome", {64, 48, 385, 73}, platform::PlaceKind::WhitePanel};
    TLabel LabelVerbage{{"LabelVerbage", "PanelGreeting", {16, 8, 353, 57}, platform::PlaceKind::Note},
                        std::string(kVerbageBeforeRun)};
    TListBox ListBoxMess;
    TButton ButtonOk{{"ButtonOk", "PanelWelcome", {48, 296, 121, 33}, platform::PlaceKind::Button},
                     "Uninstall", "UNINSTALL", 'u', true, true};
    TButton ButtonExit{{"ButtonExit", "PanelWelcome", {336, 296, 129, 33}, platform::PlaceKind::Button},
                       "E&xit Uninstall", "EXIT", 'x', true, false};

private:
    void run_steps();
    void remove_path_components(RunLists& lists);
    void list_database_components(RunLists& lists);
    void remove_program_group();
    void remove_file_types();
    void remove_dangling_shortcuts();
    void show_odd_names();
    void remove_software_folder();
    void delete_uninstall_entry();
    void remove_settings_file();
    void set_verbage(std::string_view caption);
    void set_button_ok_enabled(bool enabled);
    void append(const std::string& line) { ListBoxMess.add(line); }

    UninstallContext& context_;
    platform::WindowView& view_;
    RunWatcher* watcher_;
    bool closed_ = false;
};

// The message loop: creates and shows the window, hands each user action to its handler and
// returns the program's exit code (0) once the window has closed or the input has ended.
int RunApplication(UninstallContext& context, platform::WindowView& view, RunWatcher* watcher = nullptr);

// What one run shows: the list box's lines and, after a completed run, the new caption.
struct RunReport {
    std::vector<std::string> lines;
    std::optional<std::string> caption;
};

// Creates the window without showing it and presses "Uninstall" once (the dry run).
RunReport RunOnce(UninstallContext& context, RunWatcher* watcher = nullptr);

}  // namespace talvun
