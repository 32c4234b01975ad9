/*
 * Carries out file queries and changes on Windows through the wide-character file calls, with each
 * UTF-8 path turned into its wide form by win32::wide. attributes_of is the shared probe: a path
 * whose attributes cannot be read counts as missing, and the existence checks, set_attributes, the
 * removals, passes_through_link and write_file all decide from it. Handle closes the file handles
 * that read_file and write_file open. Removals are guarded by is_root and, for delete_file_in, by
 * the link check. write_file writes to a temporary file and then moves it over the target.
 */
#include "platform/win32/win32_files.h"

#include <windows.h>

#include <algorithm>

#include "platform/text_case.h"
#include "platform/windows_path.h"
#include "platform/wildcard.h"
#include "platform/win32/win32_text.h"

namespace platform {
namespace {

// Only these bits come from the caller in set_attributes; every other bit keeps the entry's
// current value.
constexpr std::uint32_t kSettable = file_attr::kReadOnly | file_attr::kHidden | file_attr::kSystem;

// INVALID_FILE_ATTRIBUTES comes back for a missing path and for any other failure, such as denied
// access, so callers see both cases as an absent entry.
std::optional<DWORD> attributes_of(std::string_view path) {
    const DWORD attributes = GetFileAttributesW(win32::wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return attributes;
}

// Closes a handle when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    // May hold INVALID_HANDLE_VALUE after a failed open; valid() reports that, and the destructor
    // then closes nothing.
    HANDLE handle_;
};

// "C:\", "C:", "\\server\share" and "\\server\share\": roots that are never removed.
bool is_root(std::string_view path) {
    // "C:" and "C:\" count as roots, but "C:\x" does not, because it is longer than three
    // characters.
    if (path.size() >= 2 && path[1] == ':' && (path.size() == 2 || (path.size() == 3 && path[2] == '\\'))) return true;
    if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return false;
    std::string_view rest = path.substr(2);
    // With the trailing separator dropped, "\\srv\share\" is judged like "\\srv\share": one
    // separator after the server name and none after the share gives true, "srv\share\dir" has a
    // second one and gives false, and "srv" alone has none and gives false.
    if (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
    const auto server_end = rest.find('\\');
    return server_end != std::string_view::npos && rest.find('\\', server_end + 1) == std::string_view::npos;
}

}  // namespace

bool Win32Files::exists(std::string_view path) const { return attributes_of(path).has_value(); }

bool Win32Files::file_exists(std::string_view path) const {
    const auto attributes = attributes_of(path);
    return attributes && !(*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::folder_exists(std::string_view path) const {
    const auto attributes = attributes_of(path);
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<FoundFile> Win32Files::list(std::string_view pattern) const {
    // The pattern is split after the last backslash or colon: "C:\dir\*.txt" gives folder
    // "C:\dir\" and pattern "*.txt", and "C:*.txt" gives "C:" and "*.txt". With neither, the
    // folder is empty and the search runs in the current folder.
    const auto cut = pattern.find_last_of("\\:");
    const std::string folder(cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1));
    const std::string_view name_pattern = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    std::vector<FoundFile> found;
    WIN32_FIND_DATAW entry;
    // Every name, matched here: the platform's own matching also tries the short 8.3 names.
    const HANDLE search = FindFirstFileW(win32::wide(folder + "*").c_str(), &entry);
    // A folder that is missing or cannot be searched gives an empty list, not an error.
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        const std::string name = win32::narrow(entry.cFileName);
        if (name == "." || name == ".." || !wildcard_match(name_pattern, name)) continue;
        // The size is joined from two 32-bit halves: high 1 and low 5 give 4294967301.
        found.push_back(FoundFile{name, entry.dwFileAttributes,
                                  (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow});
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    // Sorting by lower-cased name keeps the order independent of the order on disk. std::sort is
    // not stable, so names that differ only in case have no fixed order between them.
    std::sort(found.begin(), found.end(),
              [](const FoundFile& a, const FoundFile& b) { return lower_case(a.name) < lower_case(b.name); });
    return found;
}

std::optional<std::uint32_t> Win32Files::get_attributes(std::string_view path) const {
    const auto attributes = attributes_of(path);
    if (!attributes) return std::nullopt;
    return static_cast<std::uint32_t>(*attributes);
}

bool Win32Files::set_attributes(std::string_view path, std::uint32_t attributes) {
    const auto current = attributes_of(path);
    if (!current) return false;
    // Example: with current READONLY|ARCHIVE and a request for HIDDEN, the result is
    // ARCHIVE|HIDDEN. FILE_ATTRIBUTE_NORMAL is cleared because it may only stand alone.
    DWORD wanted = (*current & ~kSettable & ~FILE_ATTRIBUTE_NORMAL) | (attributes & kSettable);
    // When no bit remains, the empty set is written as FILE_ATTRIBUTE_NORMAL.
    if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
    return SetFileAttributesW(win32::wide(path).c_str(), wanted) != 0;
}

bool Win32Files::delete_file(std::string_view path) { return DeleteFileW(win32::wide(path).c_str()) != 0; }

// A name of one level joined to a folder the link check has passed names that entry: the platform
// allows no separator in a name.
bool Win32Files::delete_file_in(std::string_view folder, std::string_view name, bool ordinary_only) {
    // A name with a separator, or a folder reached through a reparse point, is refused, so the
    // deletion cannot land outside the given folder.
    if (!is_single_name(name) || passes_through_link(folder)) return false;
    const std::string path = entry_path(folder, name);
    const auto attributes = attributes_of(path);
    // Missing entries, folders and read-only files are refused. ordinary_only also refuses hidden,
    // system and reparse-point entries.
    if (!attributes || (*attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) return false;
    constexpr DWORD kNotOrdinary = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_REPARSE_POINT;
    if (ordinary_only && (*attributes & kNotOrdinary)) return false;
    return DeleteFileW(win32::wide(path).c_str()) != 0;
}

// Each level below the drive or share root in turn, until one is missing.
bool Win32Files::passes_through_link(std::string_view path) const {
    std::size_t level_start = 0;
    // A drive path is probed from after "C:": "C:\a\b" probes "C:\a" and then "C:\a\b".
    if (path.size() >= 2 && path[1] == ':') {
        level_start = 2;
    } else if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/')) {
        // Past the server and share names.
        level_start = path.find_first_of("\\/", 2);
        // For "\\srv\share\a", the first search finds the separator after "srv" and the second
        // finds the one after "share". "\\srv" sets level_start to the size, so no level is
        // probed. "\\srv\share" yields npos and returns false.
        level_start = level_start == std::string_view::npos ? path.size() : path.find_first_of("\\/", level_start + 1);
        if (level_start == std::string_view::npos) return false;
    } else {
        return false;
    }
    for (std::size_t end = level_start; end < path.size();) {
        const std::size_t next = path.find_first_of("\\/", end + 1);
        const std::size_t stop = next == std::string_view::npos ? path.size() : next;
        // Empty levels from doubled separators, where stop is end + 1, are skipped rather than
        // probed.
        if (stop > end + 1) {
            const auto attributes = attributes_of(path.substr(0, stop));
            // A missing level ends the walk: nothing below it exists to be a link.
            if (!attributes) return false;
            if (*attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
        }
        end = stop;
    }
    return false;
}

bool Win32Files::create_folder(std::string_view path) { return CreateDirectoryW(win32::wide(path).c_str(), nullptr) != 0; }

bool Win32Files::remove_folder(std::string_view path) {
    const auto attributes = attributes_of(path);
    // Only an existing folder that is not read-only goes on to the root check.
    if (!attributes || !(*attributes & FILE_ATTRIBUTE_DIRECTORY) || (*attributes & FILE_ATTRIBUTE_READONLY)) return false;
    if (is_root(path)) return false;
    return RemoveDirectoryW(win32::wide(path).c_str()) != 0;
}

bool Win32Files::rename(std::string_view from, std::string_view to) {
    return MoveFileW(win32::wide(from).c_str(), win32::wide(to).c_str()) != 0;
}

bool Win32Files::copy_file(std::string_view from, std::string_view to) {
    // TRUE makes the copy fail when the target already exists instead of overwriting it.
    return CopyFileW(win32::wide(from).c_str(), win32::wide(to).c_str(), TRUE) != 0;
}

std::optional<std::string> Win32Files::read_file(std::string_view path) const {
    // Sharing both read and write lets the read proceed while another process has the file open
    // for writing.
    const Handle file(CreateFileW(win32::wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return std::nullopt;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return std::nullopt;
    std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        // Each read is capped at 1 GiB (1u << 30), so the count fits in a DWORD.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.get(), content.data() + done, wanted, &got, nullptr)) return std::nullopt;
        // A zero-byte read means the file ended early, for example because it shrank after
        // GetFileSizeEx; the resize below keeps only what was read.
        if (got == 0) break;
        done += got;
    }
    content.resize(done);
    return content;
}

// Written to a new file beside the target and moved over it, so that a failure (a full disk) leaves
// the old file whole. The new file takes the old one's hidden and system attributes. A read-only
// file is refused here, since the platform's own refusal does not hold for every account (Wine
// lets root write it).
bool Win32Files::write_file(std::string_view path, std::string_view content) {
    const auto old = attributes_of(path);
    // A missing target is allowed, since old is then empty. An existing folder, read-only file or
    // reparse point is refused before anything is written.
    if (old && (*old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) return false;
    // The temporary name is the path plus ".<process id>.<tick count>.new". CREATE_NEW below fails
    // rather than reuse a file that already has that name.
    const std::string temporary = std::string(path) + "." + std::to_string(GetCurrentProcessId()) + "." +
                                  std::to_string(GetTickCount()) + ".new";
    bool written = false;
    {
        const Handle file(CreateFileW(win32::wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return false;
        std::size_t done = 0;
        while (done < content.size()) {
            const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 30));
            DWORD count = 0;
            // A failed or zero-byte write stops the loop; done then falls short and written stays
            // false.
            if (!WriteFile(file.get(), content.data() + done, wanted, &count, nullptr) || count == 0) break;
            done += count;
        }
        // The flush comes before the move, so the content is on disk before it replaces the old
        // file.
        written = done == content.size() && FlushFileBuffers(file.get()) != 0;
    }
    const std::wstring wide_temporary = win32::wide(temporary);
    const DWORD kept = old ? *old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) : 0;
    if (written && kept) SetFileAttributesW(wide_temporary.c_str(), kept);
    if (written)
        written = MoveFileExW(wide_temporary.c_str(), win32::wide(path).c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    // After any failure the temporary file is removed, and the target is left as it was.
    if (!written) DeleteFileW(wide_temporary.c_str());
    return written;
}

}  // namespace platform

namespace platform {

// The longest path the wide calls take, in characters with the terminator.
constexpr DWORD kLongestPath = 32768;

// An existing entry is named as the file system spells it, through a handle to it; any other
// path is made absolute only.
std::string Win32Files::native_path(std::string_view path) const {
    const std::wstring wide_path = win32::wide(path);
    // Opening with no access rights, full sharing and backup semantics opens a folder as readily
    // as a file, without reading it.
    const HANDLE entry = CreateFileW(wide_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (entry != INVALID_HANDLE_VALUE) {
        std::wstring name(kLongestPath, L'\0');
        const DWORD length =
            GetFinalPathNameByHandleW(entry, name.data(), kLongestPath, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        CloseHandle(entry);
        // A length of kLongestPath or more means the name did not fit; the code then falls back to
        // GetFullPathNameW.
        if (length > 0 && length < kLongestPath) {
            name.resize(length);
            // "\\?\UNC\srv\share" becomes "\\srv\share", and "\\?\C:\x" becomes "C:\x".
            if (name.starts_with(L"\\\\?\\UNC\\")) return win32::narrow(L"\\\\" + name.substr(8));
            if (name.starts_with(L"\\\\?\\")) return win32::narrow(name.substr(4));
            return win32::narrow(name);
        }
    }
    std::wstring full_path(kLongestPath, L'\0');
    const DWORD length = GetFullPathNameW(wide_path.c_str(), kLongestPath, full_path.data(), nullptr);
    // If the path cannot be made absolute, it is returned as given.
    if (length == 0 || length >= kLongestPath) return std::string(path);
    full_path.resize(length);
    return win32::narrow(full_path);
}

}  // namespace platform
