/*
 * Recording wrappers pass each call to the wrapped dialogs, files, registry or shell links and
 * report it to recorder_. For a change, the changed object is first handed to recorder_.touches,
 * then the change is made. A line describing the change is recorded together with a failure
 * reason, which is worked out only when the change returned false. The reason comes from the
 * matching obstacle check, run after the failed attempt; when that check finds nothing, the reason
 * reads "refused by the system". Message boxes are recorded with the answer chosen.
 */
#include "platform/change_recording.h"

#include <string>
#include <tuple>

#include "platform/change_obstacles.h"
#include "platform/windows_path.h"

namespace platform {
namespace {

// The reason given when no obstacle in the files or registry explains a failure.
constexpr const char* kRefused = "refused by the system";

// The reason of a failure: the obstacle the files or registry show, asked for only then.
template <typename Explain>
std::optional<std::string> failure(bool done, Explain explain) {
    // explain runs only for a failed change, so a successful change costs no extra queries. It
    // sees the state left after the attempt.
    if (done) return std::nullopt;
    return explain().value_or(kRefused);
}

// Names read-only, hidden and system in this order, separated by spaces, and ignores every other
// bit. Read-only plus system gives "read-only system", and a value with none of the three gives
// "normal".
std::string attribute_words(std::uint32_t attributes) {
    std::string words;
    for (const auto& [bit, word] : {std::pair{file_attr::kReadOnly, "read-only"},
                                    std::pair{file_attr::kHidden, "hidden"}, std::pair{file_attr::kSystem, "system"}}) {
        if (!(attributes & bit)) continue;
        if (!words.empty()) words += ' ';
        words += word;
    }
    return words.empty() ? "normal" : words;
}

// An empty path stands for the root key alone, written without a trailing backslash.
std::string key_text(RegistryRoot root, std::string_view path) {
    std::string text(registry_root_name(root));
    if (!path.empty()) text.append("\\").append(path);
    return text;
}

std::string joined(std::string_view first, std::string_view second) {
    std::string text(first);
    return text.append(" -> ").append(second);
}

// Entries carry ClassesRoot and an empty value name, so every entry compares equal in those fields
// and operator< orders entries by path.
ChangedObject entry(std::string_view path) {
    return ChangedObject{ChangedObject::Kind::Entry, std::string(path), RegistryRoot::ClassesRoot, {}};
}

ChangedObject key(RegistryRoot root, std::string_view path) {
    return ChangedObject{ChangedObject::Kind::Key, std::string(path), root, {}};
}

ChangedObject value(RegistryRoot root, std::string_view path, std::string_view name) {
    return ChangedObject{ChangedObject::Kind::Value, std::string(path), root, std::string(name)};
}

// A value outside the four cases falls through to "OK".
const char* answer_word(Answer answer) {
    switch (answer) {
        case Answer::Ok: return "OK";
        case Answer::Cancel: return "Cancel";
        case Answer::Yes: return "Yes";
        case Answer::No: return "No";
    }
    return "OK";
}

}  // namespace

// Orders by kind first, then root, path and value name, compared as a tuple.
bool ChangedObject::operator<(const ChangedObject& other) const {
    return std::tie(kind, root, path, value_name) < std::tie(other.kind, other.root, other.path, other.value_name);
}

Answer RecordingDialogs::message_box(std::string_view text, std::string_view caption, const BoxStyle& style) {
    const Answer answer = dialogs_.message_box(text, caption, style);
    // A box whose buttons are only OK is not recorded.
    if (style.buttons != Buttons::Ok) recorder_.answered(text, answer_word(answer));
    return answer;
}

bool RecordingFiles::set_attributes(std::string_view path, std::uint32_t attributes) {
    // Touched before the change, so a failed attempt also notes the object.
    recorder_.touches(entry(path));
    const bool done = files_.set_attributes(path, attributes);
    recorder_.record("set attributes " + std::string(path) + " = " + attribute_words(attributes),
                     failure(done, [&] { return set_attributes_obstacle(files_, path); }));
    return done;
}

bool RecordingFiles::delete_file(std::string_view path) {
    recorder_.touches(entry(path));
    const bool done = files_.delete_file(path);
    recorder_.record("delete file " + std::string(path),
                     failure(done, [&] { return delete_file_obstacle(files_, path); }));
    return done;
}

bool RecordingFiles::delete_file_in(std::string_view folder, std::string_view name, bool ordinary_only) {
    // The touched path and the recorded path are both built by entry_path from the same folder and
    // name, so they name the same entry.
    recorder_.touches(entry(entry_path(folder, name)));
    const bool done = files_.delete_file_in(folder, name, ordinary_only);
    recorder_.record("delete file " + entry_path(folder, name),
                     failure(done, [&] { return delete_file_in_obstacle(files_, folder, name, ordinary_only); }));
    return done;
}

bool RecordingFiles::create_folder(std::string_view path) {
    recorder_.touches(entry(path));
    const bool done = files_.create_folder(path);
    recorder_.record("create folder " + std::string(path),
                     failure(done, [&] { return create_folder_obstacle(files_, path); }));
    return done;
}

bool RecordingFiles::remove_folder(std::string_view path) {
    recorder_.touches(entry(path));
    const bool done = files_.remove_folder(path);
    recorder_.record("remove folder " + std::string(path),
                     failure(done, [&] { return remove_folder_obstacle(files_, path); }));
    return done;
}

bool RecordingFiles::rename(std::string_view from, std::string_view to) {
    // Both names are touched, the old one vanishing and the new one appearing.
    recorder_.touches(entry(from));
    recorder_.touches(entry(to));
    const bool done = files_.rename(from, to);
    recorder_.record("rename " + joined(from, to), failure(done, [&] { return rename_obstacle(files_, from, to); }));
    return done;
}

bool RecordingFiles::copy_file(std::string_view from, std::string_view to) {
    // Only the copy is touched, since the source stays as it was.
    recorder_.touches(entry(to));
    const bool done = files_.copy_file(from, to);
    recorder_.record("copy file " + joined(from, to),
                     failure(done, [&] { return copy_file_obstacle(files_, from, to); }));
    return done;
}

bool RecordingFiles::write_file(std::string_view path, std::string_view content) {
    recorder_.touches(entry(path));
    const bool done = files_.write_file(path, content);
    recorder_.record("write file " + std::string(path),
                     failure(done, [&] { return write_file_obstacle(files_, path); }));
    return done;
}

bool RecordingRegistry::create_key(RegistryRoot root, std::string_view path) {
    // A key that existed before and still reports success was not changed, so it is neither
    // touched nor recorded. For this, existed must be read before the create call. A key that
    // existed but whose creation failed is still recorded.
    const bool existed = registry_.key_exists(root, path);
    const bool done = registry_.create_key(root, path);
    if (existed && done) return true;
    recorder_.touches(key(root, path));
    recorder_.record("create key " + key_text(root, path),
                     failure(done, [&] { return create_key_obstacle(registry_, root, path); }));
    return done;
}

bool RecordingRegistry::delete_key(RegistryRoot root, std::string_view path) {
    recorder_.touches(key(root, path));
    const bool done = registry_.delete_key(root, path);
    recorder_.record("delete key " + key_text(root, path),
                     failure(done, [&] { return delete_key_obstacle(registry_, root, path); }));
    return done;
}

bool RecordingRegistry::set_value(RegistryRoot root, std::string_view path, std::string_view name,
                                  const RegistryValue& data) {
    // The line shows key, value name and data as the registry_value helpers format them. The
    // obstacle check looks only at the key.
    recorder_.touches(value(root, path, name));
    const bool done = registry_.set_value(root, path, name, data);
    recorder_.record("write value " + key_text(root, path) + " " + registry_value_name_text(name) + "=" +
                         registry_value_data_text(data),
                     failure(done, [&] { return set_value_obstacle(registry_, root, path); }));
    return done;
}

bool RecordingRegistry::delete_value(RegistryRoot root, std::string_view path, std::string_view name) {
    recorder_.touches(value(root, path, name));
    const bool done = registry_.delete_value(root, path, name);
    recorder_.record("delete value " + key_text(root, path) + " " + registry_value_name_text(name),
                     failure(done, [&] { return delete_value_obstacle(registry_, root, path, name); }));
    return done;
}

bool RecordingShellLinks::create_shortcut(std::string_view link, std::string_view target,
                                          std::string_view description) {
    recorder_.touches(entry(link));
    const bool done = links_.create_shortcut(link, target, description);
    // The reason for a failed shortcut is sought as for writing a file at the link path, through
    // files_ rather than links_.
    recorder_.record("create shortcut " + joined(link, target),
                     failure(done, [&] { return write_file_obstacle(files_, link); }));
    return done;
}

}  // namespace platform
