#pragma once
// The run state of the uninstaller, one instance for the process, and the list box that a run
// reports to. The window binds its list box; routines of the run append through AppendMessage.
#include <string>

namespace talvun {

struct RunState {
    bool UninstallDone = false;    // a run completed: closing asks nothing
    bool NetworkDeclined = false;  // the user kept a network component in this run
    std::string StageText;         // "Settings" during discovery, "TALVEN Components" after
    int ComponentIndex = 0;        // the component the run is at (0 to 7)
    // A folder value of the settings file was refused by the folder rules: the settings file,
    // the only record of where the files lie, stays for a corrected run.
    bool FolderRefused = false;
};

RunState& CurrentRun();

// Where the run's message lines go: the window's list box (ListBoxMess).
class MessageList {
public:
    virtual ~MessageList() = default;
    virtual void Add(const std::string& line) = 0;
};

// Told where each run of the removal stands (the change log writes a run's first line from it).
class RunWatcher {
public:
    virtual ~RunWatcher() = default;
    // Discovery has ended: the settings file found, exactly as it was tried; empty when none was.
    virtual void SettingsFileFound(const std::string& settingsFile) = 0;
    // The run has ended, completed or not.
    virtual void RunEnded() = 0;
};

// Binds the list the run appends to (nullptr: lines are dropped).
void BindMessageList(MessageList* list);
// Appends one line to the end of the bound list.
void AppendMessage(const std::string& line);

}  // namespace talvun
