#pragma once
// Files and folders addressed by Windows paths ("C:\TALVEN\x.exe", "\\server\share\x", or a
// relative path), with Windows semantics: names match without regard to case, '\' separates
// levels, and files carry the read-only, hidden and system attributes. Every operation fails
// silently and reports through its result, as the platform's file calls do.
//
// The emulated machine implements it in platform/emulated/emulated_files.h; a native backend would map
// each call onto the corresponding file API call.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Attribute bits, numbered as the platform numbers them.
namespace file_attr {
inline constexpr std::uint32_t kReadOnly = 0x1;
inline constexpr std::uint32_t kHidden = 0x2;
inline constexpr std::uint32_t kSystem = 0x4;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
inline constexpr std::uint32_t kNormal = 0x80;  // a file without any other attribute
inline constexpr std::uint32_t kReparsePoint = 0x400;  // a symbolic link
}  // namespace file_attr

struct FoundFile {
    std::string name;  // the name as stored, without folder
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
};

class WindowsFiles {
public:
    virtual ~WindowsFiles() = default;

    // True when a file or folder exists at the path.
    virtual bool exists(std::string_view path) const = 0;
    virtual bool file_exists(std::string_view path) const = 0;    // exists and is not a folder
    virtual bool folder_exists(std::string_view path) const = 0;  // exists and is a folder

    // Every entry of a folder whose name matches the last level of `pattern`, a name with the
    // wildcards '*' and '?' matched without regard to case ("C:\TALVEN\*.*", "D:\x\trkven*.*").
    // "*.*" matches every name, also one without a dot. Folders, hidden and system entries are
    // listed too (with their attributes); "." and ".." never are. Sorted by name without regard
    // to case, as the platform's disk format enumerates them. Empty when the folder is missing.
    virtual std::vector<FoundFile> list(std::string_view pattern) const = 0;

    // The attribute bits; none when nothing exists at the path.
    virtual std::optional<std::uint32_t> get_attributes(std::string_view path) const = 0;
    // Sets read-only, hidden and system as given (other bits are ignored); false on failure.
    virtual bool set_attributes(std::string_view path, std::uint32_t attributes) = 0;

    // Deletes one file; refused for a read-only file and for a folder.
    virtual bool delete_file(std::string_view path) = 0;
    // Deletes the entry `name` of `folder`, reached without following a link anywhere below the
    // folder's drive or share root: the folder is opened level by level and the name is deleted
    // in it, never parsed again as a path. Refused for a name that is empty, "." or "..", or holds
    // a separator, for a folder, for a read-only file, for any link on the folder's path and, with
    // `ordinary_only`, for a hidden, system or linked entry.
    virtual bool delete_file_in(std::string_view folder, std::string_view name, bool ordinary_only) = 0;
    // True when a level of the path below its drive or share root is a symbolic link, junction or
    // other reparse point (a final separator in any spelling names the level before it): what the
    // path reaches then lies elsewhere than its text says.
    virtual bool passes_through_link(std::string_view path) const = 0;
    // Creates one folder inside an existing one; false when it exists already.
    virtual bool create_folder(std::string_view path) = 0;
    // Removes an empty folder; refused for a drive or share root and a read-only folder.
    virtual bool remove_folder(std::string_view path) = 0;
    // Renames or moves a file or folder (also a read-only one); refused when the target exists.
    virtual bool rename(std::string_view from, std::string_view to) = 0;
    // Copies a file with its attributes; refused when the target exists.
    virtual bool copy_file(std::string_view from, std::string_view to) = 0;

    // The whole content of a file; none when it is missing, a folder or unreadable.
    virtual std::optional<std::string> read_file(std::string_view path) const = 0;
    // Replaces (or creates) a file's content; refused for a read-only file and when the folder
    // is missing.
    virtual bool write_file(std::string_view path, std::string_view content) = 0;

    // Where the path lies on the system the program runs on, in that system's own form (for
    // messages to the user). Two spellings of one existing entry give the same text.
    virtual std::string native_path(std::string_view path) const = 0;
};

}  // namespace platform
