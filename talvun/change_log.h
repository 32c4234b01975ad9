#pragma once
// --log FILE: every change of every run (platform/change_recording.h) appended to FILE with its
// result, and the answer taken to every question, each run after a first line with the date and
// time (ISO 8601), the machine and the settings file. (A dry run's changes: dry_run_report.h.)
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/change_recording.h"
#include "talvun/run_watcher.h"

namespace talvun {

class ChangeLog final : public platform::ChangeRecorder, public RunWatcher {
public:
    // Opens the file for appending; `machine` names the machine in each run's first line.
    ChangeLog(const std::string& file, std::string machine);
    ~ChangeLog() override;
    bool is_open() const;
    // Why the file could not be opened, as the system gives it.
    const std::string& open_failure() const { return open_failure_; }

    // "<change>: ok" or "<change>: failed (<reason>)". Changes made before discovery has ended
    // wait for the run's first line.
    void record(std::string_view change, const std::optional<std::string>& failure) override;
    void answered(std::string_view question, std::string_view answer) override;
    void settings_file_found(const std::string& settings_file) override;
    void run_ended() override;

private:
    void write(const std::string& line);

    std::unique_ptr<std::ofstream> out_;
    std::string machine_;
    std::string open_failure_;
    bool run_started_ = false;
    std::vector<std::string> waiting_;
};

}  // namespace talvun
