#pragma once
// Told where each run of the removal stands (the change log writes a run's first line from it).
#include <string>

namespace talvun {

class RunWatcher {
public:
    virtual ~RunWatcher() = default;
    // Discovery has ended: the settings file found, exactly as it was tried; empty when none was.
    virtual void settings_file_found(const std::string& settings_file) = 0;
    // The run has ended, completed or not.
    virtual void run_ended() = 0;
};

}  // namespace talvun
