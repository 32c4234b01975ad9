#pragma once
// What becomes of the changes a run makes (platform/change_recording.h): a dry run prints the
// changes it would make, one per line; --log FILE appends every change of every run with its
// result to FILE, each run after a first line with the date, the machine and the settings file.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/change_recording.h"
#include "talvun/run_state.h"

namespace talvun {

// The changes a dry run would make, written at once to `out`; a change the dry-run files or
// registry refuse would not be made and is left out.
class DryRunReport final : public platform::ChangeRecorder {
public:
    explicit DryRunReport(std::ostream& out) : out_(out) {}
    void record(std::string_view change, const std::optional<std::string>& failure) override;

private:
    std::ostream& out_;
};

class ChangeLog final : public platform::ChangeRecorder, public RunWatcher {
public:
    // Opens the file for appending; `machine` names the machine in each run's first line.
    ChangeLog(const std::string& file, std::string machine);
    ~ChangeLog() override;
    bool IsOpen() const;

    // "<change>: ok" or "<change>: failed (<reason>)". Changes made before discovery has ended
    // wait for the run's first line.
    void record(std::string_view change, const std::optional<std::string>& failure) override;
    void SettingsFileFound(const std::string& settingsFile) override;
    void RunEnded() override;

private:
    void Write(const std::string& line);

    std::unique_ptr<std::ofstream> out_;
    std::string machine_;
    bool runStarted_ = false;
    std::vector<std::string> waiting_;
};

}  // namespace talvun
