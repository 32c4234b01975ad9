#include "talvun/change_log.h"

#include <fstream>
#include <ostream>

#include "platform/clock.h"

namespace talvun {

void DryRunReport::record(std::string_view change, const std::optional<std::string>& failure) {
    if (!failure) out_ << change << std::endl;
}

ChangeLog::ChangeLog(const std::string& file, std::string machine)
    : out_(std::make_unique<std::ofstream>(file, std::ios::app | std::ios::binary)), machine_(std::move(machine)) {}

ChangeLog::~ChangeLog() = default;

bool ChangeLog::IsOpen() const { return out_->is_open() && out_->good(); }

void ChangeLog::record(std::string_view change, const std::optional<std::string>& failure) {
    std::string line(change);
    line.append(failure ? ": failed (" + *failure + ")" : std::string(": ok"));
    if (runStarted_) {
        Write(line);
    } else {
        waiting_.push_back(line);
    }
}

void ChangeLog::SettingsFileFound(const std::string& settingsFile) {
    std::string first = "run of " + platform::local_date_time_text() + ", machine " + machine_;
    first.append(settingsFile.empty() ? ", no settings file found" : ", settings file " + settingsFile);
    Write(first);
    for (const std::string& line : waiting_) Write(line);
    waiting_.clear();
    runStarted_ = true;
}

void ChangeLog::RunEnded() {
    if (!runStarted_ && !waiting_.empty()) SettingsFileFound({});
    runStarted_ = false;
}

void ChangeLog::Write(const std::string& line) { *out_ << line << '\n' << std::flush; }

}  // namespace talvun
