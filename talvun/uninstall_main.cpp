/*
 * Drives the uninstaller's single window. TFormMain keeps its controls as plain fields, builds the
 * view's content from them, and turns button presses and close requests into a removal run whose
 * messages go to the list box. ButtonOkClick resets the run's state in the shared
 * UninstallContext. run_steps then finds the settings file and removes components, the program
 * group, the software folder, shortcuts, file types and the uninstall entry, and handles the
 * settings file last. A std::exception from any step ends the run with an error dialog headed by
 * the current stage name. RunApplication feeds view events to the handlers, and RunOnce drives the
 * same form against a view that shows nothing.
 */
#include "talvun/uninstall_main.h"

#include <exception>

#include "platform/diagnostics.h"
#include "talvun/component_removal.h"
#include "talvun/dialogs.h"
#include "talvun/file_types.h"
#include "talvun/folder_safety.h"
#include "talvun/legacy_migration.h"
#include "talvun/my_exception.h"
#include "talvun/refusal_counting_registry.h"

namespace talvun {
namespace {

// The stage names head the error dialog. A failure before the settings file is found is reported
// under Settings, and any later failure under Components.
constexpr std::string_view kStageSettings = "Settings";
constexpr std::string_view kStageComponents = "TALVEN Components";

// The suite's uninstall key name is the entries prefix with the suite name appended, with no
// separator added here.
std::string SuiteUninstallEntry() { return std::string(kUninstallEntries) + "TALVEN"; }

// A missing or mistyped machine folder reads like an uninstalled suite; the places tell them apart.
void ReportPlacesSearched(const Machine& machine) {
    // Each candidate goes through native_path, so the diagnostic shows the path as the machine's
    // files layer resolves it.
    for (const std::string& candidate : SettingsFileCandidates(machine.system))
        platform::write_diagnostic("talvun: looked for the settings file at " + machine.files.native_path(candidate));
}

// Two lines joined by kLineBreak, the same break ButtonOkClick puts between the stage name and the
// failure text.
std::string SettingsMissingMessage() {
    std::string message = "Cannot Open TALVEN Initialization File";
    message.append(kLineBreak).append("TALVEN Not Currently Installed");
    return message;
}

// Copies the four place fields only. The id stays at its default, and content() sets it just for
// the list box.
platform::Place PlaceOf(const TControl& control) {
    return platform::Place{control.name, control.parent, control.bounds, control.kind};
}

}  // namespace

// The line is stored before the view is told, so items(), and with it RunOnce's report, holds it
// even when the view ignores the notice.
void TListBox::add(const std::string& line) {
    items_.push_back(line);
    view_.list_line_added(line);
}

// The list box is built in the initializer list rather than in the class body because it needs the
// view. It sits inside PanelWelcome below the greeting panel.
TFormMain::TFormMain(UninstallContext& context, platform::WindowView& view, RunWatcher* watcher)
    : ListBoxMess({"ListBoxMess", "PanelWelcome", {8, 128, 489, 153}, platform::PlaceKind::List}, view),
      context_(context),
      view_(view),
      watcher_(watcher) {}

// Reads each control's current state, so calling it after set_verbage or set_button_ok_enabled
// reflects those changes. Image1 is never put in the layout.
platform::WindowContent TFormMain::content() const {
    platform::WindowContent content;
    content.title = std::string(kApplicationTitle);
    for (const TLabel* label : {&LabelSoftVer, &LabelKELD, &LabelWelcome, &LabelVerbage})
        content.labels.push_back(platform::LabelFace{label->name, label->caption});
    for (const TButton* button : {&ButtonOk, &ButtonExit})
        content.buttons.push_back(platform::ButtonFace{button->name, button->caption, button->action_word, button->key,
                                                       button->is_default, button->enabled});
    // Only the list box gets the platform's fixed id, so a view can pick it out from places that
    // otherwise carry just names.
    platform::Place list = PlaceOf(ListBoxMess);
    list.id = std::string(platform::kListBoxId);
    // Panels before what they hold, as a native window paints them.
    content.layout = {PlaceOf(PanelWelcome), PlaceOf(PanelGreeting), PlaceOf(LabelSoftVer), PlaceOf(LabelKELD),
                      PlaceOf(LabelWelcome), PlaceOf(LabelVerbage), list, PlaceOf(ButtonOk), PlaceOf(ButtonExit)};
    return content;
}

// Fills the screen and centres the welcome panel. On a 1024 by 768 screen the 505 by 337 panel
// gets left (1024-505)/2 = 259 and top (768-337)/2 = 215, because integer division drops the half.
// Both RunApplication and RunOnce call it before anything else.
void TFormMain::FormCreate() {
    const platform::ScreenSize screen = view_.screen_size();
    window_bounds = platform::Bounds{0, 0, screen.width, screen.height};
    maximized = true;
    PanelWelcome.bounds.top = (screen.height - PanelWelcome.bounds.height) / 2;
    PanelWelcome.bounds.left = (screen.width - PanelWelcome.bounds.width) / 2;
    view_.show(content());
}

void TFormMain::FormShow() {}

// A finished run closes without asking. Otherwise the confirmation dialog decides, and a refusal
// leaves the window open.
bool TFormMain::FormCloseQuery() {
    if (context_.run.UninstallDone) return true;
    return AskConfirmation(context_.machine.dialogs, kCloseQuestion);
}

// Once closed_ is set it stays set and FormCloseQuery is not asked again, so repeated Close events
// do not prompt a second time.
bool TFormMain::close() {
    if (!closed_ && FormCloseQuery()) closed_ = true;
    return closed_;
}

void TFormMain::ButtonExitClick() { close(); }

// Clears the flags and lists of any earlier run, so a second press starts fresh. UninstallDone is
// not reset here.
void TFormMain::ButtonOkClick() {
    RunState& run = context_.run;
    run.NetworkDeclined = false;
    run.folder_refused = false;
    run.step_failed = false;
    run.odd_names.clear();
    run.created_shortcuts.clear();
    // Set before run_steps, so a failure while looking for the settings file is reported under the
    // Settings stage.
    run.StageText = kStageSettings;
    try {
        run_steps();
    } catch (const std::exception& failure) {
        std::string text = run.StageText;
        text.append(kLineBreak).append(failure.what());
        ShowErrorDialog(context_.machine.dialogs, text);
    }
    // The watcher hears the end of every run, whether it failed or not.
    if (watcher_) watcher_->run_ended();
}

// The order matters. Earlier steps set folder_refused and step_failed, and remove_settings_file
// reads them last to decide whether to keep the installation's record. Dangling shortcuts are
// checked only after the folders holding their targets have been removed.
void TFormMain::run_steps() {
    RunState& run = context_.run;
    const bool found = FindSettingsFile(context_, true);
    // The watcher gets an empty path when no settings file was found.
    if (watcher_) watcher_->settings_file_found(found ? context_.discovery.SettingsFilePath : std::string());
    if (!found) {
        ReportPlacesSearched(context_.machine);
        // Discovery chose no root, so this is the entry of the current user (or of an earlier run's root).
        delete_uninstall_entry();
        throw MyException(SettingsMissingMessage());
    }
    run.StageText = kStageComponents;
    // Legacy settings that could not be cleared do not stop the run. They only mark it failed,
    // which keeps the settings file and gives the Incomplete caption.
    if (LegacySettingsLeft(context_)) {
        run.step_failed = true;
        append("Unable to remove TALVEN Registry Settings");
    }
    // Names collected before this point are listed and cleared before any component adds lines of
    // its own.
    show_odd_names();
    RunLists lists;
    remove_path_components(lists);
    list_database_components(lists);
    remove_program_group();
    remove_software_folder();
    remove_dangling_shortcuts();
    remove_file_types();
    delete_uninstall_entry();
    remove_settings_file();
    // The button is disabled after every run that gets this far, and the message loop ignores
    // presses on a disabled Uninstall button.
    set_button_ok_enabled(false);
    // For example, one kept folder sets folder_refused and gives the Incomplete caption even if
    // every other step succeeded. With neither flag set, the caption depends only on whether the
    // network components were declined.
    if (run.folder_refused || run.step_failed)
        set_verbage(kVerbageIncomplete);
    else
        set_verbage(run.NetworkDeclined ? kVerbageCompleteNonNetwork : kVerbageComplete);
    run.UninstallDone = true;
}

void TFormMain::show_odd_names() {
    // Clearing the list after showing it means each name is listed once, even though
    // show_odd_names runs after several steps.
    for (const std::string& path : context_.run.odd_names) append(std::string(kOddNameLine).append(path));
    context_.run.odd_names.clear();
}

// The file-bearing components, in the order of their keys in the settings file.
void TFormMain::remove_path_components(RunLists& lists) {
    // A missing [Path] section leaves nothing to remove. Names and values are paired by index.
    if (!ReadIniSection(context_.discovery, kPathSection, lists.PathNames, lists.PathValues)) return;
    for (std::size_t i = 0; i < lists.PathNames.size(); ++i) {
        context_.run.current_component = PathComponent(lists.PathNames[i]);
        // Keys that name no known component are skipped.
        if (context_.run.current_component == Component::None) continue;
        // A component may produce no line. Any odd names it met are listed right after its own
        // line.
        if (const auto line = RemoveComponentFiles(context_, context_.run.current_component, lists.PathValues[i]))
            append(*line);
        show_odd_names();
    }
}

// Grid data bases have no files of their own: listing them is all there is to do.
void TFormMain::list_database_components(RunLists& lists) {
    // The read's result is not checked. The loop walks whatever names the read left in the list.
    ReadIniSection(context_.discovery, kDatabaseSection, lists.DatabaseNames, lists.DatabaseValues);
    for (const std::string& name : lists.DatabaseNames) {
        const Component grid = DatabaseComponent(name);
        if (grid != Component::None) append(std::string(kUninstalledLine).append(ComponentTitle(grid)));
    }
}

void TFormMain::remove_program_group() {
    // An absent group key reads as the empty text, which is passed to RemoveProgramGroup
    // unchanged.
    const std::string group = LoadedSettings(context_.discovery).read_string(kPathSection, kGroupKey, "");
    const std::string line = RemoveProgramGroup(context_, group);
    // Odd names met while removing the group are listed before the group's own line.
    show_odd_names();
    append(line);
}

// A shortcut that this run's migration made, whose target the run has removed, points nowhere.
void TFormMain::remove_dangling_shortcuts() {
    platform::WindowsFiles& files = context_.machine.files;
    for (const CreatedShortcut& shortcut : context_.run.created_shortcuts) {
        // A shortcut is deleted only when three things hold: its target existed when the shortcut
        // was made, the target is gone now, and the shortcut file is still present.
        if (!shortcut.target_existed || files.exists(shortcut.target) ||
            !files.file_exists(shortcut.folder + shortcut.name))
            continue;
        files.delete_file_in(shortcut.folder, shortcut.name, false);
        // The folder is removed only if this run created it and a listing with the * pattern finds
        // nothing left in it.
        if (shortcut.folder_created && files.list(shortcut.folder + "*").empty()) files.remove_folder(shortcut.folder);
    }
    // Cleared so that a later run does not revisit shortcuts this run already handled.
    context_.run.created_shortcuts.clear();
}

void TFormMain::remove_file_types() {
    // The wrapper counts refusals while RemoveFileTypes works through it, and that count alone
    // decides whether this step failed.
    RefusalCountingRegistry registry(context_.machine.registry);
    RemoveFileTypes(registry, context_.machine.dialogs);
    if (registry.refusals() == 0) return;
    context_.run.step_failed = true;
    append("Unable to remove TALVEN File Type Registrations");
}

void TFormMain::remove_software_folder() {
    const std::string software = LoadedSettings(context_.discovery).read_string(kPathSection, kSoftwareKey, "");
    // The && skips remove_folder when the value fails the component-folder check. Either a
    // rejected value or a failed removal gives the Not Removed line.
    const bool removed =
        FolderValueAllowed(context_, FolderUse::Component, software) && context_.machine.files.remove_folder(software);
    append(removed ? "TALVEN Software Folder Deleted" : "TALVEN Software Folder Not Removed (non-empty)");
}

// The uninstall entry lies below the installation root that discovery chose.
void TFormMain::delete_uninstall_entry() {
    Machine& machine = context_.machine;
    RefusalCountingRegistry registry(machine.registry);
    Shown(machine.dialogs, RegistryDeleteKey(registry, context_.discovery.InstallRoot, SuiteUninstallEntry()));
    // A refusal marks the run failed only when discovery holds a settings object. Otherwise it
    // passes without a message.
    if (registry.refusals() == 0 || !context_.discovery.SettingsObject) return;
    context_.run.step_failed = true;
    append("Unable to remove TALVEN Uninstall Entry");
}

void TFormMain::remove_settings_file() {
    // Both checks keep the file. A folder refusal is named first when both apply.
    if (context_.run.folder_refused) {
        append("TALVEN Initialization File Kept (folders not cleaned)");
        return;
    }
    // The settings file is the only record of the installation: the next run needs it to finish.
    if (context_.run.step_failed) {
        append("TALVEN Initialization File Kept (registry not cleaned)");
        return;
    }
    // Deletion is attempted only when no earlier step refused or failed.
    append(context_.machine.files.delete_file(context_.discovery.SettingsFilePath)
               ? "TALVEN Initialization File Removed"
               : "Unable to remove TALVEN Initialization File");
}

// Keeps the label and the view in step, so content() and RunOnce's caption match what was shown.
void TFormMain::set_verbage(std::string_view caption) {
    LabelVerbage.caption = std::string(caption);
    view_.label_changed(LabelVerbage.name, caption);
}

// Updates both the button field, which the message loop checks before calling ButtonOkClick, and
// the view.
void TFormMain::set_button_ok_enabled(bool enabled) {
    ButtonOk.enabled = enabled;
    view_.button_enabled(ButtonOk.name, enabled);
}

// Terminate returns at once without asking FormCloseQuery. Close goes through close() and can be
// refused, which keeps the loop running.
int RunApplication(UninstallContext& context, platform::WindowView& view, RunWatcher* watcher) {
    TFormMain form(context, view, watcher);
    form.FormCreate();
    form.FormShow();
    while (!form.is_closed()) {
        const platform::WindowEvent event = view.next_event();
        switch (event.kind) {
            case platform::WindowEventKind::Terminate: return 0;
            case platform::WindowEventKind::Close: form.close(); break;
            case platform::WindowEventKind::Press:
                // A press on a disabled Uninstall button is ignored, so no new run starts once the
                // button has been turned off.
                if (event.button_id == form.ButtonOk.name && form.ButtonOk.enabled) form.ButtonOkClick();
                if (event.button_id == form.ButtonExit.name) form.ButtonExitClick();
                break;
        }
    }
    return 0;
}

namespace {

// A window that is never shown and takes no action.
class HiddenView final : public platform::WindowView {
public:
    // A fixed size, so that FormCreate's centring works on real numbers even though nothing is
    // drawn.
    platform::ScreenSize screen_size() const override { return {1024, 768}; }
    void show(const platform::WindowContent&) override {}
    void list_line_added(std::string_view) override {}
    void label_changed(std::string_view, std::string_view) override {}
    void button_enabled(std::string_view, bool) override {}
    platform::WindowEvent next_event() override { return {}; }
};

}  // namespace

// Needs no message loop because the click runs its steps synchronously, and FormShow is never
// called. The caption is reported only for a completed run, so a failed run gives lines without a
// caption.
RunReport RunOnce(UninstallContext& context, RunWatcher* watcher) {
    HiddenView view;
    TFormMain form(context, view, watcher);
    form.FormCreate();
    form.ButtonOkClick();
    RunReport report{form.ListBoxMess.items(), std::nullopt};
    if (context.run.UninstallDone) report.caption = form.LabelVerbage.caption;
    return report;
}

}  // namespace talvun
