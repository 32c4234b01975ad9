/*
 * Appends one line for each change and each answered question to a log file, grouping every run
 * under a header line with the date, time, machine and settings file. Lines that arrive before
 * settings_file_found() wait in waiting_ and are written right after the header it writes.
 * run_ended() writes a header with no settings file for a run that only queued lines, then sets
 * the log to queue again for the next run.
 */
#include "talvun/change_log.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>

#include "platform/clock.h"
#include "talvun/dry_run_report.h"

namespace talvun {

ChangeLog::ChangeLog(const std::string& file, std::string machine) : machine_(std::move(machine)) {
    // errno is cleared first, so a failed open that sets no error code reports EIO rather than an
    // earlier, unrelated code.
    errno = 0;
    out_ = std::make_unique<std::ofstream>(file, std::ios::app | std::ios::binary);
    if (!is_open()) open_failure_ = std::strerror(errno != 0 ? errno : EIO);
}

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

void ChangeLog::answered(std::string_view question, std::string_view answer) {
    const std::string line = AnswerLine(question, answer);
    if (run_started_) {
        write(line);
    } else {
        waiting_.push_back(line);
    }
}

void ChangeLog::settings_file_found(const std::string& settings_file) {
    std::string first = "run of " + platform::local_iso_date_time() + ", machine " + machine_;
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

// Each line is flushed at once, so lines already written stay in the file if a run stops partway.
void ChangeLog::write(const std::string& line) { *out_ << line << '\n' << std::flush; }

}  // namespace talvun
