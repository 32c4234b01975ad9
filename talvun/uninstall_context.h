#pragma once
// Everything the uninstaller works with, made by the program's entry and handed down to each
// step that needs more than a service or two: the machine, the discovery state (kept for the
// whole process) and the state of the run.
#include <string>

#include "talvun/component_table.h"
#include "talvun/discovery.h"
#include "talvun/machine.h"

namespace talvun {

struct RunState {
    bool UninstallDone = false;    // a run completed: closing asks nothing
    bool NetworkDeclined = false;  // the user kept a network component in this run
    std::string StageText;         // "Settings" during discovery, "TALVEN Components" after
    Component current_component = Component::None;  // the component the run is at
    // A folder value of the settings file was refused by the folder rules: the settings file,
    // the only record of where the files lie, stays for a corrected run.
    bool folder_refused = false;
};

struct UninstallContext {
    Machine machine;
    DiscoveryState discovery;
    RunState run;
};

}  // namespace talvun
