/*
 * Maps search keys to the files a search has in one work folder: the criteria and results files
 * beside a per-key search folder, which holds the lists, the finish file and the caller's own
 * files. new_key claims a fresh key by creating its folder, files and file look up only known
 * names inside the folder, keys lists the searches present and remove deletes them. Every path is
 * built by concatenation onto a folder name that ends in a slash.
 */
#include "suite/work_folder.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "suite/search_request.h"

namespace suite {
namespace fs = std::filesystem;

WorkFolder::WorkFolder(std::string folder) : folder_(std::move(folder)), random_(std::random_device{}()) {
    // Makes sure the folder ends in "/", so the path helpers can append names directly.
    if (folder_.empty() || folder_.back() != '/') folder_ += '/';
}

std::string WorkFolder::new_key() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string key;
        // Eight characters drawn from 26 letters and 10 digits.
        for (int i = 0; i < 8; ++i) key.push_back(kAlphabet[random_() % 36]);
        // A key beginning with DEBUG would add debug lines to the search's window.
        if (key.rfind("DEBUG", 0) == 0 || fs::exists(criteria(key)) || fs::exists(results(key))) continue;
        std::error_code error;
        // create_directory returns false without an error when the folder already exists, so a key
        // another caller just took is skipped and a new one is drawn; only a real error throws.
        if (fs::create_directory(search_folder(key), error)) return key;
        if (error) throw std::runtime_error("cannot make the search folder " + search_folder(key) + ": " + error.message());
    }
    // Reached only after 1000 drawn keys were all taken or rejected.
    throw std::runtime_error("no free search key in " + folder_);
}

bool WorkFolder::has_search(const std::string& key) const {
    // The key is checked first, so no path is built from a name that is not a search key.
    return IsSearchKey(key) && fs::is_regular_file(criteria(key)) && fs::is_directory(search_folder(key));
}

bool WorkFolder::has_results(const std::string& key) const {
    return IsSearchKey(key) && fs::is_regular_file(results(key));
}

std::vector<SearchFile> WorkFolder::files(const std::string& key, const std::vector<std::string>& extra) const {
    std::vector<SearchFile> found;
    if (!IsSearchKey(key)) return found;
    const std::vector<SearchFile> known = {
        {key + ".cri", criteria(key)},        {key + ".mgn", results(key)},
        {key + ".lsl", complete_list(key)},   {key + ".lss", concise_list(key)},
        {"SEARCH.FIN", finish_file(key)},     {"window.txt", window(key)},
    };
    for (const auto& file : known)
        if (fs::is_regular_file(file.path)) found.push_back(file);
    for (const auto& name : extra)
        if (fs::is_regular_file(search_folder(key) + name)) found.push_back({name, search_folder(key) + name});
    return found;
}

std::optional<SearchFile> WorkFolder::file(const std::string& key, const std::string& name,
                                           const std::vector<std::string>& extra) const {
    // The name must match an entry files() lists, so only known or extra names inside this
    // search's folder can be reached.
    for (const auto& file : files(key, extra))
        if (file.name == name) return file;
    return std::nullopt;
}

std::vector<std::string> WorkFolder::keys() const {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code error;
    // The error_code overload makes an unreadable folder yield no keys rather than throw.
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        const std::string key = entry.path().stem().string();
        // Only .cri files count, and has_search also requires the search folder, so a stray
        // criteria file is skipped.
        if (entry.path().extension() == ".cri" && has_search(key))
            found.push_back({entry.last_write_time(error), key});
    }
    // Sorts by last write time, newest first; equal times fall back to the key in descending
    // order.
    std::sort(found.begin(), found.end(), std::greater<>());
    std::vector<std::string> keys;
    for (auto& [time, key] : found) keys.push_back(key);
    return keys;
}

void WorkFolder::remove(const std::string& key) const {
    if (!IsSearchKey(key)) return;
    std::error_code error;
    fs::remove(criteria(key), error);
    fs::remove(results(key), error);
    // Errors are collected into one error_code and ignored, so removing a search that is already
    // partly gone goes on.
    fs::remove_all(search_folder(key), error);
}

}  // namespace suite
