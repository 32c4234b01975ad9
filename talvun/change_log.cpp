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

bool ChangeLog::is_open() const { return out_->is_open() && out_->good(); }

void ChangeLog::record(std::string_view change, const std::optional<std::string>& failure) {
    std::string line(change);
    line.append(failure ? ": failed (" + *failure + ")" : std::string(": ok"));
    if (run_started_) {
        write(line);
    } else {
        waiting_.push_back(line);
    }
}

void ChangeLog::settings_file_found(const std::string& settings_file) {
    std::string first = "run of " + platform::local_date_time_text() + ", machine " + machine_;
    first.append(settings_file.empty() ? ", no settings file found" : ", settings file " + settings_file);
    write(first);
    for (const std::string& line : waiting_) write(line);
    waiting_.clear();
    run_started_ = true;
}

void ChangeLog::run_ended() {
    if (!run_started_ && !waiting_.empty()) settings_file_found({});
    run_started_ = false;
}

void ChangeLog::write(const std::string& line) { *out_ << line << '\n' << std::flush; }

}  // namespace talvun
