#pragma once
// What a dry run prints: the changes the run would make, then (after the window's lines) a
// summary: how many changes of each kind, and the net change, what would exist afterwards that
// did not before and what would be gone. The migration of an old release writes settings that the
// same run deletes again; such changes, which leave nothing behind, are folded out of the list
// unless every step is asked for.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/change_recording.h"
#include "platform/registry.h"
#include "platform/windows_files.h"

namespace talvun {

// One change the dry run would make, and what it changes.
struct PlannedChange {
    std::string line;
    std::vector<platform::ChangedObject> objects;
};

// How an object stands after the run, against before it.
enum class NetEffect { None, New, Gone, Changed };

// The machine before the run and as the run would leave it.
struct MachineStates {
    const platform::WindowsFiles& files_before;
    const platform::WindowsFiles& files_after;
    const platform::Registry& registry_before;
    const platform::Registry& registry_after;
};

NetEffect EffectOn(const platform::ChangedObject& object, const MachineStates& states);

class DryRunReport final : public platform::ChangeRecorder {
public:
    // Answers go to `answers` as they are taken (standard error with --verbose), when given.
    explicit DryRunReport(std::ostream* answers = nullptr) : answers_(answers) {}

    void touches(const platform::ChangedObject& object) override { pending_.push_back(object); }
    // A change the dry-run files or registry refuse would not be made and is left out.
    void record(std::string_view change, const std::optional<std::string>& failure) override;
    void answered(std::string_view question, std::string_view answer) override;

    const std::vector<PlannedChange>& changes() const { return changes_; }

    // The list of changes: every one when `every_step`, else those that leave something changed.
    void write_changes(std::ostream& out, const MachineStates& states, bool every_step) const;
    // "summary: N changes (...)" and one "net change: " line per object the run leaves changed.
    void write_summary(std::ostream& out, const MachineStates& states) const;

private:
    bool leaves_a_change(const PlannedChange& change, const MachineStates& states) const;

    std::ostream* answers_;
    std::vector<platform::ChangedObject> pending_;
    std::vector<PlannedChange> changes_;
};

// The answer line of the log and of --verbose: answer <word> to "<question on one line>".
std::string AnswerLine(std::string_view question, std::string_view answer);

}  // namespace talvun
