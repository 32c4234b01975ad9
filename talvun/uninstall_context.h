#pragma once
// Everything the uninstaller works with, made by the program's entry and handed down to each
// step that needs more than a service or two: the machine, the discovery state (kept for the
// whole process) and the state of the run.
#include <string>
#include <vector>

#include "talvun/component_table.h"
#include "talvun/discovery.h"
#include "talvun/machine.h"

namespace talvun {

// A shortcut the migration made in this run, and whether it made the folder that holds it.
struct CreatedShortcut {
    std::string folder;  // with its final backslash
    std::string name;
    std::string target;
    bool folder_created = false;
    bool target_existed = false;  // a target that was never there (a medium not inserted) may come back
};

struct RunState {
    bool UninstallDone = false;    // a run completed: closing asks nothing
    bool NetworkDeclined = false;  // the user kept a network component in this run
    std::string StageText;         // "Settings" during discovery, "TALVEN Components" after
    Component current_component = Component::None;  // the component the run is at
    // A folder value of the settings file was refused by the folder rules: the settings file,
    // the only record of where the files lie, stays for a corrected run.
    bool folder_refused = false;
    // A change the run asked for failed (a registry key that could not be deleted): the settings
    // file stays, and the caption does not claim completion.
    bool step_failed = false;
    // Listed files whose names hold a separator, not yet shown in the list.
    std::vector<std::string> odd_names;
    // Shortcuts the migration made: those whose targets the run removed go again at its end.
    std::vector<CreatedShortcut> created_shortcuts;
};

struct UninstallContext {
    Machine machine;
    DiscoveryState discovery;
    RunState run;
};

}  // namespace talvun
