/*
 * Records the changes a dry run planned, each with the machine objects it touched, and reports
 * them against before and after snapshots of files and registry. EffectOn classifies each object
 * as new, gone, changed or unchanged. write_changes prints the planned lines, either all of them
 * or only those with a net effect; write_summary counts lines by verb and lists each distinct
 * changed object once. Objects gathered in pending_ attach to the next successful record call.
 */
#include "talvun/dry_run_report.h"

#include <array>
#include <map>
#include <ostream>

#include "platform/text_case.h"

namespace talvun {
namespace {

using platform::ChangedObject;

constexpr std::array<std::string_view, 12> kVerbs = {
    "delete file", "remove folder", "create folder", "write file",  "rename",       "copy file",
    "set attributes", "create key", "delete key",   "write value", "delete value", "create shortcut"};

// A known verb must be followed by a space, so "delete file C:\x" counts as "delete file"; an
// unknown line falls back to its first word, or to the whole line when it has no space.
std::string_view VerbOf(std::string_view line) {
    for (std::string_view verb : kVerbs)
        if (line.starts_with(verb) && line.size() > verb.size() && line[verb.size()] == ' ') return verb;
    return line.substr(0, line.find(' '));
}

NetEffect EffectOnEntry(const std::string& path, const MachineStates& states) {
    const auto before = states.files_before.get_attributes(path);
    const auto after = states.files_after.get_attributes(path);
    if (!before && !after) return NetEffect::None;
    if (!before) return NetEffect::New;
    if (!after) return NetEffect::Gone;
    if (*before != *after) return NetEffect::Changed;
    // Folders with equal attributes count as unchanged; only ordinary files have their contents
    // compared.
    if (*before & platform::file_attr::kDirectory) return NetEffect::None;
    return states.files_before.read_file(path) == states.files_after.read_file(path) ? NetEffect::None
                                                                                     : NetEffect::Changed;
}

NetEffect EffectOnKey(const ChangedObject& key, const MachineStates& states) {
    const bool before = states.registry_before.key_exists(key.root, key.path);
    const bool after = states.registry_after.key_exists(key.root, key.path);
    // Only the existence of a key counts here; values inside it are judged through their own value
    // objects.
    if (before == after) return NetEffect::None;
    return after ? NetEffect::New : NetEffect::Gone;
}

NetEffect EffectOnValue(const ChangedObject& value, const MachineStates& states) {
    const auto before = states.registry_before.get_value(value.root, value.path, value.value_name);
    const auto after = states.registry_after.get_value(value.root, value.path, value.value_name);
    if (!before && !after) return NetEffect::None;
    if (!before) return NetEffect::New;
    if (!after) return NetEffect::Gone;
    return before->type == after->type && before->data == after->data ? NetEffect::None : NetEffect::Changed;
}

std::string_view EffectWord(NetEffect effect) {
    switch (effect) {
        case NetEffect::New: return "new";
        case NetEffect::Gone: return "gone";
        case NetEffect::Changed: return "changed";
        case NetEffect::None: break;
    }
    return "unchanged";
}

std::string KeyText(const ChangedObject& object) {
    std::string text(platform::registry_root_name(object.root));
    if (!object.path.empty()) text.append("\\").append(object.path);
    return text;
}

std::string ObjectText(const ChangedObject& object, const MachineStates& states) {
    switch (object.kind) {
        case ChangedObject::Kind::Entry: {
            // Attributes come from the before snapshot, else the after one, else 0, so an object
            // missing from both is labelled a file.
            const auto attributes = states.files_before.get_attributes(object.path)
                                        .value_or(states.files_after.get_attributes(object.path).value_or(0));
            return std::string(attributes & platform::file_attr::kDirectory ? "folder " : "file ") + object.path;
        }
        case ChangedObject::Kind::Key: return "key " + KeyText(object);
        case ChangedObject::Kind::Value:
            return "value " + KeyText(object) + " " + platform::registry_value_name_text(object.value_name);
    }
    return object.path;
}

// One spelling of each object: paths and key names match without regard to case.
std::string Identity(const ChangedObject& object) {
    // Paths and value names are case-folded, so "C:\A" and "c:\a" are one object, while kind and
    // root keep a key and a value on the same path apart.
    return std::to_string(static_cast<int>(object.kind)) + "|" + std::to_string(static_cast<int>(object.root)) + "|" +
           platform::lower_case(object.path) + "|" + platform::lower_case(object.value_name);
}

}  // namespace

NetEffect EffectOn(const ChangedObject& object, const MachineStates& states) {
    switch (object.kind) {
        case ChangedObject::Kind::Entry: return EffectOnEntry(object.path, states);
        case ChangedObject::Kind::Key: return EffectOnKey(object, states);
        case ChangedObject::Kind::Value: return EffectOnValue(object, states);
    }
    return NetEffect::None;
}

void DryRunReport::record(std::string_view change, const std::optional<std::string>& failure) {
    // A failed step is not recorded, but its pending objects are still dropped so they do not
    // attach to the next step.
    if (!failure) changes_.push_back(PlannedChange{std::string(change), pending_});
    pending_.clear();
}

void DryRunReport::answered(std::string_view question, std::string_view answer) {
    if (answers_) *answers_ << "talvun: " << AnswerLine(question, answer) << '\n';
}

bool DryRunReport::leaves_a_change(const PlannedChange& change, const MachineStates& states) const {
    for (const ChangedObject& object : change.objects)
        if (EffectOn(object, states) != NetEffect::None) return true;
    // A key deleted with its subkeys and values: gone as a whole, whatever the run wrote below it.
    return change.objects.empty();
}

void DryRunReport::write_changes(std::ostream& out, const MachineStates& states, bool every_step) const {
    for (const PlannedChange& change : changes_)
        if (every_step || leaves_a_change(change, states)) out << change.line << '\n';
}

void DryRunReport::write_summary(std::ostream& out, const MachineStates& states) const {
    std::map<std::string_view, int> counts;
    int folded = 0;
    std::map<std::string, std::pair<const ChangedObject*, NetEffect>> net;
    for (const PlannedChange& change : changes_) {
        ++counts[VerbOf(change.line)];
        if (!leaves_a_change(change, states)) ++folded;
        for (const ChangedObject& object : change.objects)
            if (const NetEffect effect = EffectOn(object, states); effect != NetEffect::None)
                net.emplace(Identity(object), std::make_pair(&object, effect));
    }
    // For example, three file deletions and one key deletion print "summary: 4 changes (3 delete
    // file, 1 delete key)". Verbs outside kVerbs count in the total but are not listed, and with
    // no changes there are no parentheses.
    out << "summary: " << changes_.size() << (changes_.size() == 1 ? " change" : " changes");
    const char* separator = " (";
    for (std::string_view verb : kVerbs) {
        if (!counts.count(verb)) continue;
        out << separator << counts[verb] << ' ' << verb;
        separator = ", ";
    }
    if (!changes_.empty()) out << ')';
    if (folded > 0) out << ", " << folded << " of them leaving nothing changed";
    out << '\n';
    if (net.empty()) out << "net change: none\n";
    // The net lines come out in identity order (kind, then root number, then lower-case path), not
    // in run order.
    for (const auto& [identity, found] : net)
        out << "net change: " << EffectWord(found.second) << ' ' << ObjectText(*found.first, states) << '\n';
}

std::string AnswerLine(std::string_view question, std::string_view answer) {
    std::string line = "answer " + std::string(answer) + " to \"";
    bool blank = false;
    for (char c : question) {
        const bool is_break = c == '\r' || c == '\n';
        // A run of line breaks collapses into one space, so "Remove?\r\n\r\nYes" becomes "Remove?
        // Yes".
        if (is_break && !blank) line.push_back(' ');
        if (!is_break) line.push_back(c);
        blank = is_break;
    }
    return line + "\"";
}

}  // namespace talvun
