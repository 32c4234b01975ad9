/*
 * Carries out the Windows file operations of the emulated machine on the native file system. Each
 * call first sorts its path by the drive's medium: a notready drive fails reads, a cdrom drive
 * refuses changes and marks entries read-only, and other paths get full access. The Windows path
 * is then mapped into the machine folder. Attributes are built from lstat, and targets of creation
 * keep their new name as given.
 */
#include "platform/emulated/emulated_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "platform/emulated/dos_attributes.h"
#include "platform/emulated/file_replacement.h"
#include "platform/emulated/machine.h"
#include "platform/text_case.h"
#include "platform/wildcard.h"
#include "platform/windows_path.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool lstat_of(const std::string& native, struct stat& info) { return ::lstat(native.c_str(), &info) == 0; }

bool stat_of(const std::string& native, struct stat& info) { return ::stat(native.c_str(), &info) == 0; }

bool is_read_only(const struct stat& info) { return (info.st_mode & kWriteBits) == 0; }

// A link's own write bits and extended attribute are ignored; only whether its target is a folder
// counts. With no bit set the result is kNormal rather than 0. medium_read_only adds kReadOnly
// even to folders and links.
std::optional<std::uint32_t> attributes_of(const std::string& native, bool medium_read_only) {
    struct stat info {};
    if (!lstat_of(native, info)) return std::nullopt;
    std::uint32_t attributes = 0;
    if (S_ISLNK(info.st_mode)) {
        attributes |= file_attr::kReparsePoint;
        struct stat target {};
        if (stat_of(native, target) && S_ISDIR(target.st_mode)) attributes |= file_attr::kDirectory;
    } else {
        if (S_ISDIR(info.st_mode)) attributes |= file_attr::kDirectory;
        if (is_read_only(info)) attributes |= file_attr::kReadOnly;
        attributes |= read_dos_attributes(native);
    }
    if (medium_read_only) attributes |= file_attr::kReadOnly;
    return attributes == 0 ? file_attr::kNormal : attributes;
}

bool is_root_path(const WindowsPathParts& parts) {
    switch (parts.kind) {
        case WindowsPathParts::Kind::Drive: return parts.levels.empty();
        // A network path counts as root while it has at most two levels; drive and relative paths
        // count as root only with no level.
        case WindowsPathParts::Kind::Network: return parts.levels.size() <= 2;
        case WindowsPathParts::Kind::Relative: return parts.levels.empty();
    }
    return true;
}

// On any error, such as a missing current folder, equivalent returns false, so the folder is
// treated as not current.
bool is_current_folder(const std::string& native) {
    std::error_code error;
    return fs::equivalent(native, fs::current_path(error), error);
}

}  // namespace

EmulatedFiles::EmulatedFiles(std::string machine, MachineConfig config)
    : machine_(std::move(machine)), config_(std::move(config)) {}

EmulatedFiles::Access EmulatedFiles::access(std::string_view path) const {
    const WindowsPathParts parts = split_windows_path(path);
    // Paths that are not drive paths, paths with rooted set, and drives absent from the drive list
    // all get full access.
    if (parts.kind != WindowsPathParts::Kind::Drive || parts.rooted) return Access::Full;
    const auto listed = config_.drives.find(parts.drive);
    if (listed == config_.drives.end()) return Access::Full;
    if (listed->second == DriveMedium::CdRom) return Access::ReadOnlyMedium;
    if (listed->second == DriveMedium::NotReady) return Access::NoMedium;
    return Access::Full;
}

std::string EmulatedFiles::native(std::string_view path) const { return map_windows_path(machine_, path); }

std::string EmulatedFiles::native_target(std::string_view path) const {
    const PathEnd split = split_last_level(path);
    std::string folder = map_windows_path(machine_, split.folder);
    // Joins the folder and name with one slash; a mapped folder already ending in '/' gets none
    // added.
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder + split.name;
}

bool EmulatedFiles::exists(std::string_view path) const {
    struct stat info {};
    // lstat is used, so a symbolic link counts as existing even when its target is gone.
    return !path.empty() && readable(path) && lstat_of(native(path), info);
}

bool EmulatedFiles::file_exists(std::string_view path) const {
    const auto attributes = get_attributes(path);
    // A missing path has no attributes and so is neither a file nor a folder. A link to a folder
    // counts as a folder because attributes_of adds kDirectory.
    return attributes && !(*attributes & file_attr::kDirectory);
}

bool EmulatedFiles::folder_exists(std::string_view path) const {
    const auto attributes = get_attributes(path);
    return attributes && (*attributes & file_attr::kDirectory);
}

std::vector<FoundFile> EmulatedFiles::list(std::string_view pattern) const {
    std::vector<FoundFile> found;
    const PathEnd split = split_last_level(pattern);
    // An empty name part lists nothing, as does a drive without medium.
    if (split.name.empty() || !readable(pattern)) return found;
    const fs::path folder = map_windows_path(machine_, split.folder);
    std::error_code error;
    // Iteration stops at the first error and keeps what was found so far; a folder that cannot be
    // opened lists nothing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!wildcard_match(split.name, name)) continue;
        const auto attributes = attributes_of(it->path().string(), access(pattern) == Access::ReadOnlyMedium);
        if (!attributes) continue;
        struct stat info {};
        // The size follows links and is given only for regular files; folders, dangling links and
        // other entries report 0.
        const std::uint64_t size = stat_of(it->path().string(), info) && S_ISREG(info.st_mode) ? info.st_size : 0;
        found.push_back(FoundFile{name, *attributes, size});
    }
    // Sorted by upper-cased name, with names that tie there ordered by bytes, so directory order
    // does not matter. "b", "A", "a" sort as "A", "a", "b".
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
        const std::string ua = upper_case(a.name), ub = upper_case(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    return found;
}

std::optional<std::uint32_t> EmulatedFiles::get_attributes(std::string_view path) const {
    if (path.empty() || !readable(path)) return std::nullopt;
    return attributes_of(native(path), access(path) == Access::ReadOnlyMedium);
}

bool EmulatedFiles::set_attributes(std::string_view path, std::uint32_t attributes) {
    if (path.empty() || !writable(path)) return false;
    const std::string target = native(path);
    struct stat info {};
    // Symbolic links are refused, because chmod would follow them to the target.
    if (!lstat_of(target, info) || S_ISLNK(info.st_mode)) return false;
    // Read-only removes every write bit, while clearing it on a read-only file adds only the
    // owner's write bit. 0644 with kReadOnly becomes 0444, and 0444 without it becomes 0644.
    mode_t mode = info.st_mode & 07777;
    if (attributes & file_attr::kReadOnly)
        mode &= ~kWriteBits;
    else if (is_read_only(info))
        mode |= S_IWUSR;
    // chmod is skipped when the mode is unchanged. The extended attribute is still rewritten, or
    // removed when neither hidden nor system is asked for.
    if (mode != (info.st_mode & 07777) && ::chmod(target.c_str(), mode) != 0) return false;
    return write_dos_attributes(target, attributes);
}

bool EmulatedFiles::delete_file(std::string_view path) {
    if (path.empty() || !writable(path)) return false;
    const std::string target = native(path);
    struct stat info {};
    if (!lstat_of(target, info) || S_ISDIR(info.st_mode)) return false;
    // A link is removed itself rather than its target, and read-only does not apply to it.
    if (!S_ISLNK(info.st_mode) && is_read_only(info)) return false;
    return ::unlink(target.c_str()) == 0;
}

bool EmulatedFiles::delete_file_in(std::string_view folder, std::string_view name, bool ordinary_only) {
    if (!is_single_name(name) || !writable(folder)) return false;
    // The lookup, the checks and the unlink all work through this one descriptor, so they address
    // the same opened folder.
    const int opened = open_windows_folder(machine_, folder);
    if (opened < 0) return false;
    // stored_name_in gives the entry's stored name; when it finds none, deleted stays false.
    const auto stored = stored_name_in(opened, std::string(name));
    struct stat info {};
    bool deleted = false;
    if (stored && ::fstatat(opened, stored->c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        const bool is_link = S_ISLNK(info.st_mode);
        // The entry's hidden and system marks, read through the folder already opened.
        const std::string entry = "/proc/self/fd/" + std::to_string(opened) + "/" + *stored;
        // Links never count as ordinary, so ordinary_only keeps them. Any other entry is ordinary
        // when it is neither hidden nor system.
        const bool ordinary = !is_link && (read_dos_attributes(entry) & (file_attr::kHidden | file_attr::kSystem)) == 0;
        // Folders are never deleted, links ignore read-only, and ordinary_only also requires an
        // ordinary entry.
        const bool allowed = !S_ISDIR(info.st_mode) && (is_link || !is_read_only(info)) && (ordinary || !ordinary_only);
        deleted = allowed && ::unlinkat(opened, stored->c_str(), 0) == 0;
    }
    ::close(opened);
    return deleted;
}

bool EmulatedFiles::passes_through_link(std::string_view path) const {
    // A drive without medium gives false before any mapping.
    return readable(path) && windows_path_passes_link(machine_, path);
}

bool EmulatedFiles::create_folder(std::string_view path) {
    // An existing name, even a dangling link, is refused. The mode 0777 is narrowed by the process
    // umask.
    if (path.empty() || !writable(path) || exists(path)) return false;
    return ::mkdir(native_target(path).c_str(), 0777) == 0;
}

bool EmulatedFiles::remove_folder(std::string_view path) {
    // Roots, the process's current folder and read-only folders are never removed.
    if (path.empty() || !writable(path) || is_root_path(split_windows_path(path))) return false;
    const std::string target = native(path);
    struct stat info {};
    if (!lstat_of(target, info) || is_current_folder(target)) return false;
    // A link to a folder is removed as a link and the target is left alone; a link to anything
    // else, or a dangling link, is refused.
    if (S_ISLNK(info.st_mode)) {
        struct stat pointed {};
        return stat_of(target, pointed) && S_ISDIR(pointed.st_mode) && ::unlink(target.c_str()) == 0;
    }
    if (!S_ISDIR(info.st_mode) || is_read_only(info)) return false;
    // rmdir removes only an empty folder, so a folder with contents fails here.
    return ::rmdir(target.c_str()) == 0;
}

bool EmulatedFiles::rename(std::string_view from, std::string_view to) {
    if (from.empty() || to.empty() || !writable(from) || !writable(to)) return false;
    const std::string source = native(from);
    struct stat source_info {};
    if (!lstat_of(source, source_info)) return false;
    if (exists(to)) {
        // Only a change of the name's case may land on an existing name: the file itself.
        struct stat target_info {};
        if (!lstat_of(native(to), target_info) || target_info.st_ino != source_info.st_ino ||
            target_info.st_dev != source_info.st_dev)
            return false;
    }
    // The target's folder is mapped while its name is kept as given, so renaming "a.txt" to
    // "A.TXT" changes the stored case.
    return std::rename(source.c_str(), native_target(to).c_str()) == 0;
}

bool EmulatedFiles::copy_file(std::string_view from, std::string_view to) {
    // Never overwrites: any existing target, even a dangling link, fails.
    if (from.empty() || to.empty() || !readable(from) || !writable(to) || exists(to)) return false;
    const std::string source = native(from);
    struct stat info {};
    // Source links are followed, and only regular files are copied.
    if (!stat_of(source, info) || !S_ISREG(info.st_mode)) return false;
    const std::string target = native_target(to);
    std::error_code error;
    if (!fs::copy_file(source, target, fs::copy_options::none, error)) return false;
    ::chmod(target.c_str(), info.st_mode & 07777);
    write_dos_attributes(target, read_dos_attributes(source));
    return true;
}

std::optional<std::string> EmulatedFiles::read_file(std::string_view path) const {
    if (path.empty() || !readable(path)) return std::nullopt;
    const std::string source = native(path);
    struct stat info {};
    // Links are followed; folders and other non-regular files give no content.
    if (!stat_of(source, info) || !S_ISREG(info.st_mode)) return std::nullopt;
    return read_text_file(source);
}

bool EmulatedFiles::write_file(std::string_view path, std::string_view content) {
    if (path.empty() || !writable(path)) return false;
    // An existing path must be a regular, writable file, not a link. A new path is created under
    // the name as given.
    if (exists(path)) {
        const std::string target = native(path);
        struct stat info {};
        if (!lstat_of(target, info) || !S_ISREG(info.st_mode) || is_read_only(info)) return false;
        return replace_file(target, content);
    }
    return replace_file(native_target(path), content);
}

}  // namespace platform
