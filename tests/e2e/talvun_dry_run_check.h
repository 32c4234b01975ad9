#pragma once
// The check that a dry run and the real run of a scenario agree: the dry run leaves every file of
// the machine (and of the current folder) as it was; it names exactly the changes that the real
// run's log gives as made ("...: ok"), in the same order, and shows the same lines; and the
// changes the log names, applied to the machine as it was, give the machine as the real run left
// it, files and registry alike, so that no change goes unnamed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/emulated/dos_attributes.h"
#include "platform/emulated/reg_file.h"
#include "platform/registry.h"
#include "platform/text_case.h"

namespace talvun_scenario {

// Every entry below some folders, by a key that names its folder and its path in lower case
// (names match without regard to case on the machine).
struct Snapshot {
    struct Entry {
        char kind = 'f';  // f file, d folder, l link
        std::string content;
        unsigned mode = 0;
        std::uint32_t dos = 0;
        ino_t inode = 0;  // a second name of a file changes with it
        bool operator==(const Entry&) const = default;
    };
    std::map<std::string, Entry> entries;
    bool operator==(const Snapshot&) const = default;
};

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// `folders` maps a tag to a native folder; keys are tag + "/" + the relative path in lower case.
inline Snapshot TakeSnapshot(const std::map<std::string, std::string>& folders) {
    namespace fs = std::filesystem;
    Snapshot snapshot;
    for (const auto& [tag, folder] : folders) {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            Snapshot::Entry entry;
            struct stat info {};
            ::lstat(it->path().c_str(), &info);
            entry.kind = S_ISLNK(info.st_mode) ? 'l' : S_ISDIR(info.st_mode) ? 'd' : 'f';
            entry.mode = info.st_mode & 07777;
            entry.inode = info.st_ino;
            if (entry.kind == 'f') entry.content = ReadWhole(it->path());
            if (entry.kind != 'l') entry.dos = platform::read_dos_attributes(it->path().string());
            const std::string relative = fs::relative(it->path(), folder).generic_string();
            snapshot.entries[tag + "/" + platform::lower_case(relative)] = entry;
        }
    }
    return snapshot;
}

struct ActionLine {
    std::string verb;    // "delete file", "write value", ...
    std::string object;  // the rest of the line
};

inline const std::vector<std::string>& ActionVerbs() {
    static const std::vector<std::string> verbs = {
        "delete file ",    "remove folder ", "create folder ", "write file ",  "rename ",       "copy file ",
        "set attributes ", "create key ",    "delete key ",    "write value ", "delete value ", "create shortcut ",
    };
    return verbs;
}

inline std::optional<ActionLine> ParseAction(const std::string& line) {
    for (const std::string& verb : ActionVerbs())
        if (line.rfind(verb, 0) == 0) return ActionLine{verb.substr(0, verb.size() - 1), line.substr(verb.size())};
    return std::nullopt;
}

// Maps the Windows paths of the action lines to snapshot keys.
class PathKeys {
public:
    // The machine's folder is tagged "machine"; a current folder outside it "cwd".
    PathKeys(std::string machine, std::string current) : machine_(std::move(machine)), current_(std::move(current)) {}

    std::string Key(std::string path) const {
        while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
        for (char& c : path)
            if (c == '\\') c = '/';
        // Built by appending: GCC 12 warns falsely on a literal + a temporary string.
        std::string key = "machine/";
        if (path.rfind("//", 0) == 0) {
            key.append("unc/").append(path, 2);
        } else if (path.size() >= 2 && path[1] == ':') {
            key.push_back(path[0]);
            if (path.size() > 3) key.append("/").append(path, 3);
        } else {
            key = CurrentKey();
            key.append("/").append(path);
        }
        return platform::lower_case(key);
    }

private:
    std::string CurrentKey() const {
        const std::string relative = std::filesystem::relative(current_, machine_).generic_string();
        if (relative.rfind("..", 0) == 0) return "cwd";
        std::string key = "machine/";
        return key.append(relative);
    }

    std::string machine_;
    std::string current_;
};

inline std::pair<std::string, std::string> SplitArrow(const std::string& object) {
    const auto arrow = object.find(" -> ");
    return {object.substr(0, arrow), arrow == std::string::npos ? std::string() : object.substr(arrow + 4)};
}

// "HKEY_CLASSES_ROOT\.g98 @=..." as the key path and the value part in the registry editor's notation.
inline std::pair<std::string, std::string> SplitValue(const std::string& object) {
    auto split = object.find(" @");
    if (split == std::string::npos) split = object.find(" \"");
    return {object.substr(0, split), object.substr(split + 1)};
}

inline std::pair<platform::RegistryRoot, std::string> RootAndPath(const std::string& key) {
    const auto slash = key.find('\\');
    const auto root = platform::registry_root_from_name(key.substr(0, slash));
    EXPECT_TRUE(root) << key;
    return {root.value_or(platform::RegistryRoot::CurrentUser),
            slash == std::string::npos ? "" : key.substr(slash + 1)};
}

// The name and value of a value part ("@=\"x\"" or "\"name\"=dword:00000001"), read as the editor reads it.
inline std::pair<std::string, platform::RegistryValue> ReadValue(const std::string& part) {
    const platform::MemoryRegistry parsed(
        platform::parse_reg_file("Windows Registry Editor Version 5.00\n\n[HKEY_USERS\\V]\n" + part + "\n"));
    const std::string name = parsed.value_names(platform::RegistryRoot::Users, "V").value().at(0);
    return {name, *parsed.get_value(platform::RegistryRoot::Users, "V", name)};
}

inline void ApplyToRegistry(platform::MemoryRegistry& registry, const ActionLine& action) {
    if (action.verb == "delete key" || action.verb == "create key") {
        const auto [root, path] = RootAndPath(action.object);
        EXPECT_TRUE(action.verb == "create key" ? registry.create_key(root, path) : registry.delete_key(root, path))
            << action.verb << " " << action.object;
        return;
    }
    const auto [key, part] = SplitValue(action.object);
    const auto [root, path] = RootAndPath(key);
    if (action.verb == "write value") {
        const auto [name, value] = ReadValue(part);
        EXPECT_TRUE(registry.set_value(root, path, name, value)) << action.object;
    } else {
        const auto [name, value] = ReadValue(part + "=\"\"");
        EXPECT_TRUE(registry.delete_value(root, path, name)) << action.object;
    }
}

// The files the changes leave, and the ones whose content or attributes they change.
inline void ApplyToFiles(std::map<std::string, char>& present, std::set<std::string>& touched, const PathKeys& keys,
                         const ActionLine& action) {
    const auto [first, second] = SplitArrow(action.object);
    if (action.verb == "delete file" || action.verb == "remove folder") {
        EXPECT_EQ(present.erase(keys.Key(first)), 1u) << action.verb << " " << first << ": not there";
    } else if (action.verb == "create folder") {
        present[keys.Key(first)] = 'd';
    } else if (action.verb == "write file" || action.verb == "create shortcut") {
        present[keys.Key(first)] = 'f';
        touched.insert(keys.Key(first));
    } else if (action.verb == "copy file") {
        present[keys.Key(second)] = 'f';
    } else if (action.verb == "set attributes") {
        touched.insert(keys.Key(first.substr(0, first.rfind(" = "))));
    } else if (action.verb == "rename") {
        const std::string from = keys.Key(first), to = keys.Key(second);
        std::map<std::string, char> moved;
        for (auto it = present.begin(); it != present.end();) {
            if (it->first == from || it->first.rfind(from + "/", 0) == 0) {
                moved[to + it->first.substr(from.size())] = it->second;
                it = present.erase(it);
            } else {
                ++it;
            }
        }
        present.insert(moved.begin(), moved.end());
    }
}

inline bool IsRegistryAction(const ActionLine& action) {
    return action.verb.find("key") != std::string::npos || action.verb.find("value") != std::string::npos;
}

// None for a registry file that cannot be read (the run then stops before any change).
inline std::optional<platform::MemoryRegistry> RegistryOf(const Snapshot& snapshot) {
    const auto file = snapshot.entries.find("machine/registry.reg");
    if (file == snapshot.entries.end()) return platform::MemoryRegistry();
    try {
        return platform::MemoryRegistry(platform::parse_reg_file(file->second.content));
    } catch (const platform::RegFileError&) {
        return std::nullopt;
    }
}

// The action lines of a dry run's output, and the lines after them (what the window shows).
inline std::pair<std::vector<std::string>, std::vector<std::string>> SplitDryOutput(
    const std::vector<std::string>& out) {
    std::vector<std::string> actions, shown;
    for (const std::string& line : out) {
        // The summary after the window's lines.
        if (line.starts_with("summary: ") || line.starts_with("net change: ")) break;
        (shown.empty() && ParseAction(line) ? actions : shown).push_back(line);
    }
    return {actions, shown};
}

// The changes the log gives as made, without their result.
inline std::vector<std::string> MadeChanges(const std::vector<std::string>& log) {
    std::vector<std::string> made;
    for (const std::string& line : log) {
        if (line.size() > 4 && line.compare(line.size() - 4, 4, ": ok") == 0)
            made.push_back(line.substr(0, line.size() - 4));
    }
    return made;
}

inline void ExpectChangesAccountFor(const Snapshot& before, const Snapshot& after, const std::vector<std::string>& made,
                                    const PathKeys& keys) {
    std::map<std::string, char> present;
    for (const auto& [key, entry] : before.entries) present[key] = entry.kind;
    std::set<std::string> touched;
    std::optional<platform::MemoryRegistry> registry = RegistryOf(before);
    for (const std::string& line : made) {
        const auto action = ParseAction(line);
        if (!action) {
            ADD_FAILURE() << "not a change: " << line;
        } else if (!IsRegistryAction(*action)) {
            ApplyToFiles(present, touched, keys, *action);
        } else if (registry) {
            ApplyToRegistry(*registry, *action);
        } else {
            ADD_FAILURE() << "a registry change with a registry file that cannot be read: " << line;
        }
    }
    const std::optional<platform::MemoryRegistry> left = RegistryOf(after);
    EXPECT_EQ(registry.has_value(), left.has_value());
    if (registry && left) {
        EXPECT_TRUE(registry->data() == left->data()) << "the registry holds changes the log does not name";
    }
    std::set<ino_t> touched_files;
    for (const std::string& key : touched)
        if (const auto old = before.entries.find(key); old != before.entries.end())
            touched_files.insert(old->second.inode);
    for (const auto& [key, entry] : after.entries) {
        if (key == "machine/registry.reg") continue;
        EXPECT_TRUE(present.count(key)) << key << ": made, but named by no change";
        const auto old = before.entries.find(key);
        if (old != before.entries.end() && !(old->second == entry)) {
            EXPECT_TRUE(touched.count(key) || touched_files.count(old->second.inode))
                << key << ": changed, but named by no change";
        }
    }
    for (const auto& [key, kind] : present) {
        if (key != "machine/registry.reg") {
            EXPECT_TRUE(after.entries.count(key)) << key << ": removed, but named by no change";
        }
    }
}

}  // namespace talvun_scenario
