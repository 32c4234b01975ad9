// Lays an emulated Windows machine (a machine folder, platform/emulated/machine.h) into a Wine
// prefix and writes what a program changed there back into the machine folder, for
// scripts/run-on-wine.sh:
//
//   wine_machine lay MACHINE PREFIX STATE       before the run
//   wine_machine collect MACHINE PREFIX STATE   after it
//
// `lay` copies drive C into the prefix's drive_c (merged with Wine's own folders, names matched
// without regard to case), links every other drive and network share of the machine into the
// prefix's dosdevices (so the program works on them in place), and writes into STATE: wine.reg
// (Wine's settings for the drive kinds and the Windows version, for the 64-bit view; with
// `restart` beside it when Wine's session must start anew to read them),
// machine.reg (the machine's registry, for the 32-bit view the programs use) and keys (the
// registry keys to export before and after the run). `collect` applies to drive C of the machine
// what the run changed in drive_c (deleted, renamed, written, new entries, attributes), and to
// registry.reg what differs between the exports in STATE/before and STATE/after, through the
// emulated machine's own registry, so that the file keeps its form and is written only when a
// value or key changed.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/emulated/dos_attributes.h"
#include "platform/emulated/emulated_machine.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/reg_file.h"
#include "platform/emulated/registry_tree.h"
#include "platform/text_case.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// ---- Wine's settings ----

// Wine's word for a drive kind; none for the kinds Wine has no word for.
std::optional<std::string> WineDriveType(platform::DriveMedium medium) {
    switch (medium) {
        case platform::DriveMedium::Fixed: return "hd";
        case platform::DriveMedium::Removable: return "floppy";
        case platform::DriveMedium::Remote: return "network";
        case platform::DriveMedium::CdRom: return "cdrom";
        case platform::DriveMedium::RamDisk: return "ramdisk";
        case platform::DriveMedium::Unknown:
        case platform::DriveMedium::NotReady: break;
    }
    return std::nullopt;
}

// Wine's name of a Windows version (its "Version" setting); none when Wine has none.
std::optional<std::string> WineVersionName(const platform::WindowsVersion& version) {
    using platform::PlatformFamily;
    static const struct {
        PlatformFamily family;
        int major;
        int minor;
        const char* name;
    } kNames[] = {
        {PlatformFamily::NT, 4, 0, "nt40"},        {PlatformFamily::NT, 5, 0, "win2k"},
        {PlatformFamily::NT, 5, 1, "winxp"},       {PlatformFamily::NT, 5, 2, "win2003"},
        {PlatformFamily::NT, 6, 0, "vista"},       {PlatformFamily::NT, 6, 1, "win7"},
        {PlatformFamily::NT, 6, 2, "win8"},        {PlatformFamily::NT, 6, 3, "win81"},
        {PlatformFamily::NT, 10, 0, "win10"},      {PlatformFamily::Windows95, 4, 0, "win95"},
        {PlatformFamily::Windows95, 4, 10, "win98"}, {PlatformFamily::Windows95, 4, 90, "winme"},
    };
    for (const auto& entry : kNames)
        if (entry.family == version.family && entry.major == version.major && entry.minor == version.minor)
            return std::string(entry.name);
    return std::nullopt;
}

// What machine.ini asks for that Wine cannot be told; each line names one thing.
std::vector<std::string> Unhonoured(const platform::MachineConfig& config) {
    std::vector<std::string> reasons;
    if (!platform::equal_ignoring_case(config.windows_folder, "C:\\WINDOWS\\") &&
        !platform::equal_ignoring_case(config.windows_folder, "C:\\WINDOWS"))
        reasons.push_back("the Windows folder is always C:\\windows under Wine, not " + config.windows_folder);
    if (!WineVersionName(config.version))
        reasons.push_back("Wine has no Windows version " + std::to_string(config.version.major) + "." +
                          std::to_string(config.version.minor) + " of that platform");
    const passwd* login = ::getpwuid(::getuid());
    if (config.user_name && login && !platform::equal_ignoring_case(*config.user_name, login->pw_name))
        reasons.push_back("the user is " + std::string(login->pw_name) + " under Wine, not " + *config.user_name);
    for (const auto& [letter, medium] : config.drives)
        if (!WineDriveType(medium)) reasons.push_back(std::string("Wine has no drive of the kind of ") + letter + ":");
    return reasons;
}

platform::RegistryData WineSettings(const platform::MachineConfig& config) {
    platform::MemoryRegistry settings;
    using platform::RegistryRoot;
    using platform::RegistryValue;
    settings.create_key(RegistryRoot::CurrentUser, "Software\\Wine");
    if (const auto version = WineVersionName(config.version))
        settings.set_value(RegistryRoot::CurrentUser, "Software\\Wine", "Version", RegistryValue::text(*version));
    settings.create_key(RegistryRoot::LocalMachine, "Software\\Wine\\Drives");
    for (const auto& [letter, medium] : config.drives)
        if (const auto type = WineDriveType(medium))
            settings.set_value(RegistryRoot::LocalMachine, "Software\\Wine\\Drives",
                               std::string(1, static_cast<char>(std::tolower(letter))) + ":", RegistryValue::text(*type));
    return settings.data();
}

// The keys to export around the run: each key of the machine's registry cut to its first two
// levels below the root, so that what a run creates beside the machine's keys is seen too, and
// the suite's own keys, which a migration creates.
std::set<std::string> ExportKeys(const platform::RegistryData& data) {
    std::set<std::string> keys = {"HKEY_CURRENT_USER\\Software\\TALVEN", "HKEY_LOCAL_MACHINE\\Software\\TALVEN"};
    for (const platform::RegistryRoot root : platform::kRegistryRoots) {
        const std::string root_name(platform::registry_root_name(root));
        for (const auto& first : data.root(root).subkeys) {
            if (first.subkeys.empty()) keys.insert(root_name + "\\" + first.name);
            for (const auto& second : first.subkeys) keys.insert(root_name + "\\" + first.name + "\\" + second.name);
        }
    }
    return keys;
}

// ---- Drive C ----

// The entry of `folder` named `name` without regard to case; none when there is none.
std::optional<fs::path> EntryIgnoringCase(const fs::path& folder, const std::string& name) {
    std::error_code error;
    if (fs::exists(folder / name, error)) return folder / name;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (platform::equal_ignoring_case(entry.path().filename().string(), name)) return entry.path();
    return std::nullopt;
}

ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Permissions and the hidden and system attributes of `from` given to `to`.
void CopyAttributes(const fs::path& from, const fs::path& to) {
    std::error_code error;
    const fs::perms wanted = fs::status(from, error).permissions();
    if (fs::status(to, error).permissions() != wanted) fs::permissions(to, wanted, error);
    const std::uint32_t dos = platform::read_dos_attributes(from.string());
    if (platform::read_dos_attributes(to.string()) != dos) platform::write_dos_attributes(to.string(), dos);
}

void CopyFile(const fs::path& from, const fs::path& to) {
    WriteBytes(to, ReadBytes(from));
    CopyAttributes(from, to);
}

// One entry of the machine's drive C and where it lies in drive_c.
struct LaidEntry {
    char kind = 'f';  // 'd' folder, 'f' file
    ino_t inode = 0;  // of the copy in drive_c
    std::string machine;  // relative to the machine's C folder
    std::string prefix;   // relative to drive_c
};

void LayFolder(const fs::path& machine_c, const fs::path& drive_c, const std::string& machine_rel,
               const std::string& prefix_rel, std::vector<LaidEntry>& laid) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(machine_c / machine_rel)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    for (const fs::path& from : entries) {
        const std::string name = from.filename().string();
        const std::string machine_child = machine_rel.empty() ? name : machine_rel + "/" + name;
        const fs::path target_folder = drive_c / prefix_rel;
        const std::optional<fs::path> existing = EntryIgnoringCase(target_folder, name);
        const fs::path to = existing ? *existing : target_folder / name;
        const std::string prefix_child = fs::relative(to, drive_c).generic_string();
        if (fs::is_directory(from)) {
            if (!existing) fs::create_directory(to);
            LayFolder(machine_c, drive_c, machine_child, prefix_child, laid);
            CopyAttributes(from, to);
            laid.push_back(LaidEntry{'d', InodeOf(to), machine_child, prefix_child});
        } else {
            if (existing) fs::remove(to);
            CopyFile(from, to);
            laid.push_back(LaidEntry{'f', InodeOf(to), machine_child, prefix_child});
        }
    }
}

// Every entry below drive_c with its inode, relative to drive_c.
std::map<std::string, ino_t> Listing(const fs::path& drive_c) {
    std::map<std::string, ino_t> listing;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(drive_c, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        listing[fs::relative(it->path(), drive_c).generic_string()] = InodeOf(it->path());
    return listing;
}

void SaveLaid(const fs::path& file, const std::vector<LaidEntry>& laid) {
    std::ofstream out(file);
    for (const LaidEntry& entry : laid)
        out << entry.kind << '\t' << entry.inode << '\t' << entry.machine << '\t' << entry.prefix << '\n';
}

std::vector<LaidEntry> LoadLaid(const fs::path& file) {
    std::vector<LaidEntry> laid;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        LaidEntry entry;
        std::string kind, inode;
        std::getline(fields, kind, '\t');
        std::getline(fields, inode, '\t');
        std::getline(fields, entry.machine, '\t');
        std::getline(fields, entry.prefix, '\t');
        entry.kind = kind.empty() ? 'f' : kind[0];
        entry.inode = static_cast<ino_t>(std::stoull(inode));
        laid.push_back(entry);
    }
    return laid;
}

void SaveListing(const fs::path& file, const std::map<std::string, ino_t>& listing) {
    std::ofstream out(file);
    for (const auto& [path, inode] : listing) out << inode << '\t' << path << '\n';
}

std::map<std::string, ino_t> LoadListing(const fs::path& file) {
    std::map<std::string, ino_t> listing;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        listing[line.substr(tab + 1)] = static_cast<ino_t>(std::stoull(line.substr(0, tab)));
    }
    return listing;
}

std::string ParentOf(const std::string& relative) {
    const auto slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

std::string NameOf(const std::string& relative) { return relative.substr(relative.rfind('/') + 1); }

// Writes back what the run changed on drive C.
void CollectDriveC(const fs::path& machine_c, const fs::path& drive_c, const fs::path& state) {
    const std::vector<LaidEntry> laid = LoadLaid(state / "laid");
    const std::map<std::string, ino_t> before = LoadListing(state / "listing");
    const std::map<std::string, ino_t> after = Listing(drive_c);
    // Folders of drive_c that are folders of the machine: what appears in them belongs to it.
    std::map<std::string, std::string> machine_folder_of = {{"", ""}};
    for (const LaidEntry& entry : laid)
        if (entry.kind == 'd') machine_folder_of[entry.prefix] = entry.machine;
    std::map<ino_t, std::string> new_by_inode;
    for (const auto& [path, inode] : after)
        if (!before.count(path)) new_by_inode[inode] = path;

    std::set<std::string> renamed_to;
    // Deepest first, so that a folder is emptied before it goes.
    for (auto it = laid.rbegin(); it != laid.rend(); ++it) {
        const LaidEntry& entry = *it;
        const fs::path in_machine = machine_c / entry.machine;
        const auto now = after.find(entry.prefix);
        if (now != after.end() && now->second == entry.inode) {
            if (entry.kind == 'f' && ReadBytes(drive_c / entry.prefix) != ReadBytes(in_machine))
                CopyFile(drive_c / entry.prefix, in_machine);
            else
                CopyAttributes(drive_c / entry.prefix, in_machine);
            continue;
        }
        // A file written whole through a new file renamed over it keeps its path, not its inode.
        if (now != after.end() && entry.kind == 'f' && fs::is_regular_file(drive_c / entry.prefix) &&
            !new_by_inode.count(entry.inode)) {
            CopyFile(drive_c / entry.prefix, in_machine);
            continue;
        }
        const auto moved = new_by_inode.find(entry.inode);
        if (moved != new_by_inode.end() && machine_folder_of.count(ParentOf(moved->second))) {
            const std::string target = machine_folder_of[ParentOf(moved->second)];
            const fs::path to = machine_c / (target.empty() ? NameOf(moved->second) : target + "/" + NameOf(moved->second));
            fs::rename(in_machine, to);
            CopyAttributes(drive_c / moved->second, to);
            renamed_to.insert(moved->second);
            if (entry.kind == 'd') machine_folder_of[moved->second] = fs::relative(to, machine_c).generic_string();
            continue;
        }
        std::error_code error;
        fs::remove_all(in_machine, error);
    }
    // New entries, parents before children, where their folder is the machine's.
    for (const auto& [path, inode] : after) {
        if (before.count(path) || renamed_to.count(path)) continue;
        const auto folder = machine_folder_of.find(ParentOf(path));
        if (folder == machine_folder_of.end()) continue;
        const std::string machine_rel = folder->second.empty() ? NameOf(path) : folder->second + "/" + NameOf(path);
        const fs::path from = drive_c / path, to = machine_c / machine_rel;
        fs::create_directories(to.parent_path());
        if (fs::is_directory(from)) {
            fs::create_directory(to);
            CopyAttributes(from, to);
            machine_folder_of[path] = machine_rel;
        } else {
            CopyFile(from, to);
        }
    }
}

// ---- The registry ----

platform::RegistryData ReadExports(const fs::path& folder) {
    platform::MemoryRegistry merged;
    std::error_code error;
    for (const auto& file : fs::directory_iterator(folder, error)) {
        const platform::RegistryData part = platform::parse_reg_file(ReadBytes(file.path()));
        for (const platform::RegistryRoot root : platform::kRegistryRoots) {
            std::vector<std::pair<std::string, const platform::RegistryKey*>> pending;
            for (const auto& key : part.root(root).subkeys) pending.emplace_back(key.name, &key);
            while (!pending.empty()) {
                const auto [path, key] = pending.back();
                pending.pop_back();
                merged.create_key(root, path);
                for (const auto& [name, value] : key->values) merged.set_value(root, path, name, value);
                for (const auto& sub : key->subkeys) pending.emplace_back(path + "\\" + sub.name, &sub);
            }
        }
    }
    return merged.data();
}

// Makes `target`'s keys below `path` what `after` holds where it differs from `before`.
void ApplyKeyChanges(platform::Registry& target, platform::RegistryRoot root, const std::string& path,
                     const platform::RegistryKey* before, const platform::RegistryKey& after) {
    if (!before) target.create_key(root, path);
    for (const auto& [name, value] : after.values) {
        const auto old = before ? std::find_if(before->values.begin(), before->values.end(),
                                               [&](const auto& v) { return platform::equal_ignoring_case(v.first, name); })
                                : decltype(before->values.end()){};
        if (!before || old == before->values.end() || !(old->second == value)) target.set_value(root, path, name, value);
    }
    if (before) {
        for (const auto& [name, value] : before->values) {
            const bool kept = std::any_of(after.values.begin(), after.values.end(),
                                          [&](const auto& v) { return platform::equal_ignoring_case(v.first, name); });
            if (!kept) target.delete_value(root, path, name);
        }
    }
    for (const auto& sub : after.subkeys) {
        const platform::RegistryKey* old = nullptr;
        if (before)
            for (const auto& candidate : before->subkeys)
                if (platform::equal_ignoring_case(candidate.name, sub.name)) old = &candidate;
        ApplyKeyChanges(target, root, path.empty() ? sub.name : path + "\\" + sub.name, old, sub);
    }
    if (before) {
        for (const auto& sub : before->subkeys) {
            const bool kept = std::any_of(after.subkeys.begin(), after.subkeys.end(), [&](const auto& k) {
                return platform::equal_ignoring_case(k.name, sub.name);
            });
            if (!kept) target.delete_key(root, path.empty() ? sub.name : path + "\\" + sub.name);
        }
    }
}

int Lay(const fs::path& machine, const fs::path& prefix, const fs::path& state) {
    const platform::MachineConfig config = platform::read_machine_config(machine.string());
    fs::create_directories(state);
    std::ofstream notes(state / "unhonoured");
    for (const std::string& reason : Unhonoured(config)) notes << reason << '\n';
    WriteBytes(state / "wine.reg", platform::write_reg_file(WineSettings(config)));
    // Wine's mount manager reads the drive kinds when its session starts.
    if (!config.drives.empty()) WriteBytes(state / "restart", "drive kinds\n");
    platform::RegistryData registry;
    const fs::path registry_file = machine / "registry.reg";
    if (fs::exists(registry_file)) registry = platform::parse_reg_file(ReadBytes(registry_file));
    WriteBytes(state / "machine.reg", platform::write_reg_file(registry));
    std::ofstream keys(state / "keys");
    for (const std::string& key : ExportKeys(registry)) keys << key << '\n';

    const fs::path dosdevices = prefix / "dosdevices";
    std::set<char> letters;
    for (const auto& [letter, medium] : config.drives) letters.insert(letter);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(machine, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z' && entry.is_directory()) letters.insert(name[0]);
    }
    for (const char letter : letters) {
        if (letter == 'C') continue;
        const fs::path link = dosdevices / (std::string(1, static_cast<char>(std::tolower(letter))) + ":");
        fs::remove(link, error);
        fs::create_directory_symlink(fs::absolute(platform::drive_folder(machine.string(), letter)), link);
    }
    for (const auto& server : fs::directory_iterator(machine / "UNC", error)) {
        for (const auto& share : fs::directory_iterator(server.path())) {
            const fs::path link = dosdevices / "unc" / server.path().filename() / share.path().filename();
            fs::create_directories(link.parent_path());
            fs::create_directory_symlink(fs::absolute(share.path()), link);
        }
    }

    std::vector<LaidEntry> laid;
    const fs::path machine_c = platform::drive_folder(machine.string(), 'C');
    if (fs::is_directory(machine_c)) LayFolder(machine_c, prefix / "drive_c", "", "", laid);
    SaveLaid(state / "laid", laid);
    SaveListing(state / "listing", Listing(prefix / "drive_c"));
    return 0;
}

int Collect(const fs::path& machine, const fs::path& prefix, const fs::path& state) {
    const fs::path machine_c = platform::drive_folder(machine.string(), 'C');
    CollectDriveC(machine_c, prefix / "drive_c", state);
    const platform::RegistryData before = ReadExports(state / "before");
    const platform::RegistryData after = ReadExports(state / "after");
    if (before == after) return 0;
    platform::EmulatedMachine emulated(machine.string());
    for (const platform::RegistryRoot root : platform::kRegistryRoots)
        ApplyKeyChanges(emulated.registry(), root, "", &before.root(root), after.root(root));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || (std::string(argv[1]) != "lay" && std::string(argv[1]) != "collect")) {
        std::cerr << "usage: wine_machine lay|collect MACHINE PREFIX STATE\n";
        return 2;
    }
    try {
        const fs::path machine = fs::absolute(argv[2]), prefix = argv[3], state = argv[4];
        return std::string(argv[1]) == "lay" ? Lay(machine, prefix, state) : Collect(machine, prefix, state);
    } catch (const std::exception& failure) {
        std::cerr << "wine_machine: " << failure.what() << '\n';
        return 1;
    }
}
