/*
 * Maps Windows paths onto the emulated machine folder: map_windows_path picks a root from the
 * drive letter or "\\" prefix, splits the rest with split_components, and adds each name through
 * append_matching so existing names match without regard to case. machine_windows_folder reads
 * machine.ini with read_text_file and IniFile to find the Windows folder.
 */
#include "platform/machine.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/ini_file.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// Both separators split, and empty components are dropped: "a//b\" gives "a", "b".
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

// Appends one name to a native folder, taking an existing entry whose name differs only in case.
fs::path append_matching(const fs::path& folder, const std::string& name) {
    // "." and ".." are appended as they are, without matching.
    if (name == "." || name == "..") return folder / name;
    std::error_code error;
    // An exact name wins; otherwise the first entry whose name differs only in case, in directory
    // order. An unreadable folder ends the scan and keeps the name as given.
    if (fs::exists(folder / name, error)) return folder / name;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (equal_ignoring_case(it->path().filename().string(), name)) return it->path();
    return folder / name;
}

}  // namespace

std::optional<std::string> machine_root() {
    const char* root = std::getenv("TALVEN_MACHINE");
    if (!root || !*root) return std::nullopt;
    return std::string(root);
}

std::string map_windows_path(const std::string& machine, std::string_view windows_path) {
    fs::path native;
    std::string_view rest = windows_path;
    // The drive letter is upper-cased: "c:\x" maps to <machine>/C/x.
    if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
        native = fs::path(machine) / std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0]))));
        rest.remove_prefix(2);
    } else if (rest.size() >= 2 && rest[0] == '\\' && rest[1] == '\\') {
        native = fs::path(machine) / "UNC";
        rest.remove_prefix(2);
    } else {
        std::error_code error;
        // On failure current_path gives an empty path, and the names are then appended to it.
        native = fs::current_path(error);
    }
    for (const auto& name : split_components(rest)) native = append_matching(native, name);
    std::string text = native.string();
    // A trailing separator in the Windows path is kept as a final '/'.
    if (!windows_path.empty() && (windows_path.back() == '\\' || windows_path.back() == '/')) text += '/';
    return text;
}

std::string machine_windows_folder(const std::string& machine) {
    std::string folder = "C:\\WINDOWS\\";
    // A missing file, missing key or empty value all leave the default.
    if (const auto text = read_text_file((fs::path(machine) / "machine.ini").string())) {
        if (auto value = IniFile::parse(*text).get("Machine", "WindowsFolder"); value && !value->empty())
            folder = *value;
    }
    // "D:\WIN" becomes "D:\WIN\".
    if (folder.back() != '\\') folder += '\\';
    return folder;
}

std::optional<std::string> read_text_file(const std::string& native_path) {
    // Binary mode keeps CR LF line ends as they are in the file.
    std::ifstream in(native_path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace platform
