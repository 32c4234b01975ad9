#include "talvun/folder_safety.h"

#include <cctype>
#include <vector>

#include "platform/text_case.h"
#include "talvun/windows_info.h"

namespace talvun {
namespace {

std::vector<std::string_view> SplitAtBackslashes(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool IsDotsAndBlanksOnly(std::string_view name) {
    for (char c : name)
        if (c != '.' && c != ' ') return false;
    return true;
}

bool HasForbiddenCharacter(std::string_view name) {
    for (char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos) return true;
    }
    return false;
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && !IsDotsAndBlanksOnly(name) && !HasForbiddenCharacter(name);
}

bool IsDriveRoot(std::string_view path) {
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           path[2] == '\\';
}

// True when at least one plain name follows the drive root or the server and share names, and
// every name on the way is plain.
bool IsStrictlyBelowRoot(std::string_view path) {
    std::size_t root_names = 0;
    if (IsDriveRoot(path)) {
        path.remove_prefix(3);
    } else if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
        path.remove_prefix(2);
        root_names = 2;
    } else {
        return false;
    }
    auto parts = SplitAtBackslashes(path);
    if (!parts.empty() && parts.back().empty()) parts.pop_back();
    for (auto name : parts)
        if (!IsPlainName(name)) return false;
    return parts.size() > root_names;
}

// A name as Windows compares it: trailing dots and blanks dropped, letters in one case.
std::string ComparableName(std::string_view name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
    return platform::lower_case(name);
}

// The names of a path as Windows compares them, without the empty name a final backslash leaves.
std::vector<std::string> ComparableNames(std::string_view path) {
    std::vector<std::string> names;
    for (auto name : SplitAtBackslashes(path)) names.push_back(ComparableName(name));
    while (names.size() > 1 && names.back().empty()) names.pop_back();
    return names;
}

// The form in which Windows compares two paths: separators alike, trailing dots and blanks of each
// name dropped, letters in one case, one final backslash.
std::string ComparableForm(std::string_view path) {
    std::string text;
    for (const auto& name : ComparableNames(path)) text.append(name).push_back('\\');
    return text;
}

// The folder one level up ("C:\a\b\" gives "C:\a\").
std::string_view ParentFolder(std::string_view folder) {
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.remove_suffix(1);
    const auto separator = folder.find_last_of("\\/");
    return separator == std::string_view::npos ? std::string_view() : folder.substr(0, separator + 1);
}

}  // namespace

std::string WithFinalBackslash(std::string_view folder) {
    std::string text(folder);
    if (text.empty() || text.back() != '\\') text.push_back('\\');
    return text;
}

bool IsDeletionFolder(std::string_view folder, std::string_view windows_folder) {
    return IsStrictlyBelowRoot(folder) && ComparableForm(folder) != ComparableForm(windows_folder);
}

bool IsSafeDeletionFolder(const Machine& machine, std::string_view folder) {
    // A link anywhere on the path leads somewhere the text does not say, where no rule holds.
    return IsDeletionFolder(folder, WindowsFolder(machine.system)) && !machine.files.passes_through_link(folder);
}

bool IsAtOrBelowWindowsFolder(std::string_view folder, std::string_view windows_folder) {
    if (windows_folder.empty()) return false;
    return ComparableForm(folder).starts_with(ComparableForm(windows_folder));
}

bool IsPersonalFolder(std::string_view folder, const std::function<bool(std::string_view)>& is_profile_folder) {
    if (is_profile_folder(folder)) return true;
    const std::vector<std::string> names = ComparableNames(folder);
    const std::string& last = names.back();
    return (last == "desktop" || last == "my documents" || last == "documents") && is_profile_folder(ParentFolder(folder));
}

bool IsBelowStartMenuPrograms(std::string_view folder) {
    const std::vector<std::string> names = ComparableNames(folder);
    for (std::size_t i = 0; i + 2 < names.size(); ++i)
        if (names[i] == "start menu" && names[i + 1] == "programs") return true;
    return false;
}

bool IsComponentFolder(const Machine& machine, std::string_view folder) {
    const auto is_profile_folder = [&](std::string_view path) { return machine.system.is_user_profile_folder(path); };
    return IsSafeDeletionFolder(machine, folder) && !IsAtOrBelowWindowsFolder(folder, WindowsFolder(machine.system)) &&
           !IsPersonalFolder(folder, is_profile_folder);
}

bool IsProgramGroupFolder(const Machine& machine, std::string_view folder) {
    return IsSafeDeletionFolder(machine, folder) && IsBelowStartMenuPrograms(folder);
}

bool IsFolderFor(const Machine& machine, FolderUse use, std::string_view folder) {
    return use == FolderUse::Component ? IsComponentFolder(machine, folder) : IsProgramGroupFolder(machine, folder);
}

}  // namespace talvun
