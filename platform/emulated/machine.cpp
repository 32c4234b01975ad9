/*
 * Maps Windows paths onto the emulated machine folder and reads its machine.ini.
 * split_windows_path turns a path into a kind, a drive and confined levels. map_windows_path,
 * windows_path_passes_link and open_windows_folder start from the drive folder, the UNC folder or
 * the current folder and add those levels, matching names without regard to case.
 * open_windows_folder walks with descriptors so that no link below the root is followed, while
 * map_windows_path only builds a path string. read_machine_config fills a MachineConfig from
 * [Machine] and [Drives], keeping the defaults where a value is missing or unreadable.
 */
#include "platform/emulated/machine.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ini_file.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// Both separators split, and empty components vanish, so "\\a//b\\" gives ["a","b"].
std::vector<std::string> split_components(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

// Drops "." and resolves ".." without climbing above the first `fixed` levels (a share's root).
std::vector<std::string> confine_levels(const std::vector<std::string>& levels, std::size_t fixed) {
    std::vector<std::string> kept;
    for (const auto& level : levels) {
        if (level == ".") continue;
        if (level == "..") {
            // A ".." at the floor is dropped rather than kept. With fixed 0, "a\..\..\b" gives
            // ["b"]; with fixed 2, ["srv","share","..","x"] gives ["srv","share","x"].
            if (kept.size() > fixed) kept.pop_back();
            continue;
        }
        kept.push_back(level);
    }
    return kept;
}

// Appends one name to a native folder, taking an existing entry whose name differs only in case.
fs::path append_matching(const fs::path& folder, const std::string& name) {
    if (name == "." || name == "..") return folder / name;
    std::error_code error;
    // symlink_status checks the exact name without following it, so an exact entry, even a broken
    // link, wins over a match that ignores case.
    if (fs::exists(fs::symlink_status(folder / name, error))) return folder / name;
    // The first entry in listing order that matches without regard to case is taken. A listing
    // error, such as a folder that does not exist, ends the search, and the name is kept as given.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (equal_ignoring_case(it->path().filename().string(), name)) return it->path();
    return folder / name;
}

bool is_drive_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The drive whose folder holds the current folder, or C.
char current_drive(const std::string& machine) {
    std::error_code error;
    // Both sides are made canonical so that links or dot levels do not make the relative path
    // differ.
    const fs::path current = fs::weakly_canonical(fs::current_path(error), error);
    const fs::path root = fs::weakly_canonical(fs::path(machine), error);
    const fs::path relative = current.lexically_relative(root);
    const std::string first = relative.empty() ? std::string() : relative.begin()->string();
    // For example, machine "/m" with current folder "/m/D/work" gives D. A current folder outside
    // the machine starts with "..", so it gives C, as does a lower-case folder such as "/m/d".
    if (first.size() == 1 && is_drive_letter(first[0]) && std::isupper(static_cast<unsigned char>(first[0])))
        return first[0];
    return 'C';
}

std::optional<DriveMedium> medium_from_word(std::string_view word) {
    // Words match without regard to case; an unknown word gives none, and the drive stays
    // unlisted.
    static const std::pair<const char*, DriveMedium> kWords[] = {
        {"fixed", DriveMedium::Fixed},     {"removable", DriveMedium::Removable}, {"remote", DriveMedium::Remote},
        {"cdrom", DriveMedium::CdRom},     {"ramdisk", DriveMedium::RamDisk},     {"unknown", DriveMedium::Unknown},
        {"notready", DriveMedium::NotReady},
    };
    for (const auto& [text, medium] : kWords)
        if (equal_ignoring_case(word, text)) return medium;
    return std::nullopt;
}

std::optional<PlatformFamily> family_from_word(std::string_view word) {
    if (equal_ignoring_case(word, "NT")) return PlatformFamily::NT;
    if (equal_ignoring_case(word, "95")) return PlatformFamily::Windows95;
    if (equal_ignoring_case(word, "WIN32S")) return PlatformFamily::Win32s;
    return std::nullopt;
}

std::optional<int> small_number(std::string_view text) {
    // At most four digits, so the value stays below 10000 and cannot overflow. Empty text, a sign
    // or a space gives none.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void read_version(std::string_view text, WindowsVersion& version) {
    const auto dot = text.find('.');
    const auto major = small_number(text.substr(0, dot));
    // A version without a dot has minor 0: "5" reads as 5.0 and "5.1" as 5 and 1, while "5." or
    // "x.1" leaves the version unchanged.
    const auto minor = dot == std::string_view::npos ? std::optional<int>(0) : small_number(text.substr(dot + 1));
    if (!major || !minor) return;
    version.major = *major;
    version.minor = *minor;
}

void read_drives(const IniFile& ini, MachineConfig& config) {
    const IniFile::Section* drives = ini.find_section("Drives");
    if (!drives) return;
    for (const auto& entry : drives->entries) {
        if (!entry.has_equals) continue;
        std::string_view key = entry.key;
        // "C:" and "c" both name drive C; any other key is ignored.
        if (key.size() == 2 && key[1] == ':') key.remove_suffix(1);
        if (key.size() != 1 || !is_drive_letter(key[0])) continue;
        const char letter = upper(key[0]);
        // Only an entry with a known word inserts a drive, so an entry with an unknown word does
        // not block a later entry for the same letter.
        if (config.drives.count(letter)) continue;  // the first entry counts
        if (const auto medium = medium_from_word(entry.value)) config.drives[letter] = *medium;
    }
}

}  // namespace

std::optional<std::string> machine_root() {
    const char* root = std::getenv("TALVEN_MACHINE");
    // An unset or empty variable means there is no machine.
    if (!root || !*root) return std::nullopt;
    return std::string(root);
}

WindowsPathParts split_windows_path(std::string_view windows_path) {
    WindowsPathParts parts;
    std::string_view rest = windows_path;
    // The tests run in order: a drive letter first, then two leading separators for a share, then
    // one separator for a path rooted on the current drive. Anything else is relative, and its
    // levels are not confined, so ".." may climb.
    if (rest.size() >= 2 && is_drive_letter(rest[0]) && rest[1] == ':') {
        parts.kind = WindowsPathParts::Kind::Drive;
        parts.drive = upper(rest[0]);
        parts.levels = confine_levels(split_components(rest.substr(2)), 0);
    } else if (rest.size() >= 2 && (rest[0] == '\\' || rest[0] == '/') && (rest[1] == '\\' || rest[1] == '/')) {
        parts.kind = WindowsPathParts::Kind::Network;
        const auto levels = split_components(rest.substr(2));
        // Server and share form the floor: "\\srv\share\..\.." stays at srv\share, and "\\srv\.."
        // keeps srv.
        parts.levels = confine_levels(levels, std::min<std::size_t>(2, levels.size()));
    } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
        parts.kind = WindowsPathParts::Kind::Drive;
        parts.rooted = true;
        parts.levels = confine_levels(split_components(rest), 0);
    } else {
        parts.levels = split_components(rest);
    }
    return parts;
}

namespace {

// Where the levels of a path that may be examined start: the drive's folder, or the share's root
// (server and share levels, which the machine lays out, may be links); `first` is the index of the
// first level below that root. None for a relative path.
std::optional<fs::path> examined_root(const std::string& machine, const WindowsPathParts& parts, std::size_t& first) {
    first = 0;
    switch (parts.kind) {
        case WindowsPathParts::Kind::Drive:
            return fs::path(drive_folder(machine, parts.rooted ? current_drive(machine) : parts.drive));
        case WindowsPathParts::Kind::Network: {
            fs::path root = fs::path(machine) / "UNC";
            // Server and share are matched ignoring case but are not checked for links. `first`
            // ends at 2, or lower when the path names fewer levels.
            for (; first < parts.levels.size() && first < 2; ++first) root = append_matching(root, parts.levels[first]);
            return root;
        }
        case WindowsPathParts::Kind::Relative: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

bool windows_path_passes_link(const std::string& machine, std::string_view windows_path) {
    const WindowsPathParts parts = split_windows_path(windows_path);
    std::size_t first = 0;
    auto native = examined_root(machine, parts, first);
    if (!native) return false;
    // lstat does not follow links, so a link at any level below the root is seen. A missing level
    // ends the look with false; "C:\a\b" gives true when a is a link, without looking at b.
    for (std::size_t i = first; i < parts.levels.size(); ++i) {
        *native = append_matching(*native, parts.levels[i]);
        struct stat info {};
        if (::lstat(native->c_str(), &info) != 0) return false;
        if (S_ISLNK(info.st_mode)) return true;
    }
    return false;
}

std::optional<std::string> stored_name_in(int folder, const std::string& name) {
    struct stat info {};
    // An exact name is used without reading the folder.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return name;
    // fdopendir takes over the descriptor it is given, and closedir closes it, so a duplicate is
    // listed and the caller's folder stays open.
    const int listing = ::dup(folder);
    if (listing < 0) return std::nullopt;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return std::nullopt;
    }
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (equal_ignoring_case(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

int open_windows_folder(const std::string& machine, std::string_view windows_path) {
    const WindowsPathParts parts = split_windows_path(windows_path);
    std::size_t first = 0;
    const auto root = examined_root(machine, parts, first);
    if (!root) return -1;
    // The root itself is opened with links followed; only the levels below it are opened with
    // O_NOFOLLOW.
    int folder = ::open(root->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t i = first; folder >= 0 && i < parts.levels.size(); ++i) {
        const auto name = stored_name_in(folder, parts.levels[i]);
        // A link or a non-folder makes openat fail, giving -1. The parent closes at every step, so
        // only the last folder stays open. confine_levels leaves no "." or ".." levels, so the
        // walk stays below the root.
        const int next = name ? ::openat(folder, name->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
        ::close(folder);
        folder = next;
    }
    return folder;
}

std::string drive_folder(const std::string& machine, char letter) {
    // The letter is upper-cased, so 'c' and 'C' share "<machine>/C".
    return (fs::path(machine) / std::string(1, upper(letter))).string();
}

std::string map_windows_path(const std::string& machine, std::string_view windows_path) {
    const WindowsPathParts parts = split_windows_path(windows_path);
    fs::path native;
    switch (parts.kind) {
        case WindowsPathParts::Kind::Drive:
            native = drive_folder(machine, parts.rooted ? current_drive(machine) : parts.drive);
            break;
        case WindowsPathParts::Kind::Network:
            native = fs::path(machine) / "UNC";
            break;
        case WindowsPathParts::Kind::Relative: {
            std::error_code error;
            native = fs::current_path(error);
            break;
        }
    }
    // A missing name, and every name after it, is kept as given.
    for (const auto& name : parts.levels) native = append_matching(native, name);
    std::string text = native.string();
    // A final separator survives as '/': "C:\WIN\" maps to "<machine>/C/WIN/", or to the folder's
    // stored case.
    if (!windows_path.empty() && (windows_path.back() == '\\' || windows_path.back() == '/')) text += '/';
    return text;
}

std::string machine_windows_folder(const std::string& machine) {
    std::string folder = read_machine_config(machine).windows_folder;
    if (folder.empty()) folder = "C:\\WINDOWS\\";
    // "D:\WIN" becomes "D:\WIN\"; machine.ini is read again on every call.
    if (folder.back() != '\\') folder += '\\';
    return folder;
}

MachineConfig read_machine_config(const std::string& machine) {
    MachineConfig config;
    // A missing or unreadable machine.ini yields the defaults of MachineConfig.
    const auto text = read_text_file((fs::path(machine) / "machine.ini").string());
    if (!text) return config;
    const IniFile ini = IniFile::parse(*text);
    // An empty WindowsFolder or UserName counts as absent. An unknown Platform word keeps the
    // default family, and an unreadable Version keeps the default numbers.
    if (auto folder = ini.get("Machine", "WindowsFolder"); folder && !folder->empty()) config.windows_folder = *folder;
    if (auto user = ini.get("Machine", "UserName"); user && !user->empty()) config.user_name = *user;
    if (auto family = ini.get("Machine", "Platform")) {
        if (const auto known = family_from_word(*family)) config.version.family = *known;
    }
    if (auto version = ini.get("Machine", "Version")) read_version(*version, config.version);
    read_drives(ini, config);
    return config;
}

std::optional<std::string> read_text_file(const std::string& native_path) {
    std::error_code error;
    // A folder counts as unreadable, so only a file gives text.
    if (fs::is_directory(native_path, error)) return std::nullopt;
    // Binary mode returns the bytes unchanged, line ends included.
    std::ifstream in(native_path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace platform
