#include "talvun/uninstall_main.h"

#include <exception>

#include "platform/diagnostics.h"
#include "talvun/component_removal.h"
#include "talvun/component_table.h"
#include "talvun/dialogs.h"
#include "talvun/discovery.h"
#include "talvun/file_types.h"
#include "talvun/folder_safety.h"
#include "talvun/my_exception.h"
#include "talvun/platform_services.h"
#include "talvun/registry_layer.h"

namespace talvun {
namespace {

constexpr const char* kStageSettings = "Settings";
constexpr const char* kStageComponents = "TALVEN Components";

// The run's string lists: names and values of [Path] and [Database]; they live as long as the run.
struct RunLists {
    std::vector<std::string> PathNames, PathValues;
    std::vector<std::string> DatabaseNames, DatabaseValues;
};

// A missing or mistyped machine folder reads like an uninstalled suite; the places tell them apart.
void ReportPlacesSearched() {
    for (const std::string& candidate : SettingsFileCandidates())
        platform::write_diagnostic("talvun: looked for the settings file at " + MachineFiles().native_path(candidate));
}

std::string SettingsMissingMessage() {
    std::string message = "Cannot Open TALVEN Initialization File";
    message.append(kLineBreak).append("TALVEN Not Currently Installed");
    return message;
}

const IniSettings& Settings() {
    const auto& settings = Discovery().SettingsObject;
    if (!settings) throw MyException("TALVEN Initialization File not loaded");
    return *settings;
}

void RemovePathComponents(RunLists& lists) {
    if (!ReadIniSection("Path", lists.PathNames, lists.PathValues)) return;
    for (std::size_t i = 0; i < lists.PathNames.size(); ++i) {
        CurrentRun().ComponentIndex = PathComponentIndex(lists.PathNames[i]);
        if (CurrentRun().ComponentIndex == 0) continue;
        RemoveComponentFiles(CurrentRun().ComponentIndex, lists.PathValues[i]);
    }
}

// Grid data bases have no files of their own: listing them is all there is to do.
void ReportDatabaseComponents(RunLists& lists) {
    ReadIniSection("Database", lists.DatabaseNames, lists.DatabaseValues);
    for (const std::string& name : lists.DatabaseNames) {
        const int index = DatabaseComponentIndex(name);
        if (index != 0) AppendMessage("UNINSTALLED: " + ComponentTitle(index));
    }
}

void RemoveProgramGroup() {
    const std::string group = Settings().ReadString("Path", "GROUP", "");
    const bool removed = FolderValueAllowed(group, IsProgramGroupFolder) && EmptyAndRemoveFolder(group);
    AppendMessage(removed ? "TALVEN Program Group Removed" : "Unable to remove TALVEN Program Group");
}

void RemoveSoftwareFolder() {
    const std::string software = Settings().ReadString("Path", "SOFTWARE", "");
    const bool removed = FolderValueAllowed(software, IsComponentFolder) && MachineFiles().remove_folder(software);
    AppendMessage(removed ? "TALVEN Software Folder Deleted" : "TALVEN Software Folder Not Removed (non-empty)");
}

void RemoveSettingsFile() {
    if (CurrentRun().FolderRefused) {
        AppendMessage("TALVEN Initialization File Kept (folders not cleaned)");
        return;
    }
    AppendMessage(MachineFiles().delete_file(Discovery().SettingsFilePath)
                      ? "TALVEN Initialization File Removed"
                      : "Unable to remove TALVEN Initialization File");
}

}  // namespace

void TListBox::Add(const std::string& line) {
    items_.push_back(line);
    view_.list_line_added(line);
}

TFormMain::TFormMain(platform::WindowView& view, RunWatcher* watcher)
    : ListBoxMess(view), view_(view), watcher_(watcher) {
    CurrentRun() = RunState{};
    BindMessageList(&ListBoxMess);
}

TFormMain::~TFormMain() { BindMessageList(nullptr); }

platform::WindowContent TFormMain::Content() const {
    platform::WindowContent content;
    content.title = std::string(kApplicationTitle);
    for (const TLabel* label : {&LabelSoftVer, &LabelKELD, &LabelWelcome, &LabelVerbage})
        content.labels.push_back(platform::LabelFace{label->Name, label->Caption});
    content.buttons.push_back(
        platform::ButtonFace{ButtonOk.Name, ButtonOk.Caption, "UNINSTALL", 'u', ButtonOk.Default, ButtonOk.Enabled});
    content.buttons.push_back(platform::ButtonFace{ButtonExit.Name, ButtonExit.Caption, "EXIT", 'x',
                                                   ButtonExit.Default, ButtonExit.Enabled});
    return content;
}

void TFormMain::FormCreate() {
    const platform::ScreenSize screen = view_.screen_size();
    WindowBounds = TBounds{0, 0, screen.width, screen.height};
    Maximized = true;
    PanelWelcome.Bounds.Top = (screen.height - PanelWelcome.Bounds.Height) / 2;
    PanelWelcome.Bounds.Left = (screen.width - PanelWelcome.Bounds.Width) / 2;
    view_.show(Content());
    FillComponentTable();
}

void TFormMain::FormShow() {}

bool TFormMain::FormCloseQuery() {
    if (CurrentRun().UninstallDone) return true;
    return AskConfirmation(kCloseQuestion);
}

bool TFormMain::Close() {
    if (!closed_ && FormCloseQuery()) closed_ = true;
    return closed_;
}

void TFormMain::ButtonExitClick() { Close(); }

void TFormMain::ButtonOkClick() {
    RunState& run = CurrentRun();
    run.NetworkDeclined = false;
    run.FolderRefused = false;
    run.StageText = kStageSettings;
    try {
        RunSteps();
    } catch (const std::exception& failure) {
        std::string text = run.StageText;
        text.append(kLineBreak).append(failure.what());
        ShowErrorDialog(text);
    }
    if (watcher_) watcher_->RunEnded();
}

void TFormMain::RunSteps() {
    RunState& run = CurrentRun();
    const bool found = FindSettingsFile(true);
    if (watcher_) watcher_->SettingsFileFound(found ? Discovery().SettingsFilePath : std::string());
    if (!found) {
        ReportPlacesSearched();
        // Discovery chose no root, so this is the entry of the current user (or of an earlier run's root).
        RegistryDeleteKey("", kUninstallEntryKey);
        throw MyException(SettingsMissingMessage());
    }
    run.StageText = kStageComponents;
    RunLists lists;
    RemovePathComponents(lists);
    ReportDatabaseComponents(lists);
    RemoveProgramGroup();
    RemoveSoftwareFolder();
    RemoveFileTypes();
    RegistryDeleteKey("", kUninstallEntryKey);
    RemoveSettingsFile();
    SetButtonOkEnabled(false);
    SetVerbage(run.NetworkDeclined ? kVerbageCompleteNonNetwork : kVerbageComplete);
    run.UninstallDone = true;
}

void TFormMain::SetVerbage(std::string_view caption) {
    LabelVerbage.Caption = std::string(caption);
    view_.label_changed(LabelVerbage.Name, caption);
}

void TFormMain::SetButtonOkEnabled(bool enabled) {
    ButtonOk.Enabled = enabled;
    view_.button_enabled(ButtonOk.Name, enabled);
}

int RunApplication(platform::WindowView& view, RunWatcher* watcher) {
    TFormMain form(view, watcher);
    form.FormCreate();
    form.FormShow();
    while (!form.IsClosed()) {
        const platform::WindowEvent event = view.next_event();
        switch (event.kind) {
            case platform::WindowEventKind::Terminate: return 0;
            case platform::WindowEventKind::Close: form.Close(); break;
            case platform::WindowEventKind::Press:
                if (event.button_id == form.ButtonOk.Name && form.ButtonOk.Enabled) form.ButtonOkClick();
                if (event.button_id == form.ButtonExit.Name) form.ButtonExitClick();
                break;
        }
    }
    return 0;
}

namespace {

// A window that is never shown and takes no action.
class HiddenView final : public platform::WindowView {
public:
    platform::ScreenSize screen_size() const override { return {1024, 768}; }
    void show(const platform::WindowContent&) override {}
    void list_line_added(std::string_view) override {}
    void label_changed(std::string_view, std::string_view) override {}
    void button_enabled(std::string_view, bool) override {}
    platform::WindowEvent next_event() override { return {}; }
};

}  // namespace

RunReport RunOnce(RunWatcher* watcher) {
    HiddenView view;
    TFormMain form(view, watcher);
    form.FormCreate();
    form.ButtonOkClick();
    RunReport report{form.ListBoxMess.Items(), std::nullopt};
    if (CurrentRun().UninstallDone) report.caption = form.LabelVerbage.Caption;
    return report;
}

}  // namespace talvun
