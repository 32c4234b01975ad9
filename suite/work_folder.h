#pragma once
// The work folder of the suite's main program: the files each search has there (those the search
// writes, named as it names them, and the caller's own), new search keys, and the searches it
// holds.
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace suite {

// The files of one search, by the names the web page and the command line give them.
struct SearchFile {
    std::string name;  // "KEY.cri", "KEY.mgn", "KEY.lsl", "KEY.lss", "SEARCH.FIN", ...
    std::string path;
};

class WorkFolder {
public:
    // `folder` must exist.
    explicit WorkFolder(std::string folder);

    const std::string& path() const { return folder_; }

    // A new search key of 8 upper-case letters and digits that no search in the folder has, with
    // its search folder made (made here, so that two callers never get the same key).
    std::string new_key();
    // Whether the folder holds a search of this key (its criteria file).
    bool has_search(const std::string& key) const;
    // Whether the search of this key left a results file that a subset search can narrow.
    bool has_results(const std::string& key) const;

    std::string criteria(const std::string& key) const { return folder_ + key + ".cri"; }
    std::string results(const std::string& key) const { return folder_ + key + ".mgn"; }
    std::string search_folder(const std::string& key) const { return folder_ + key + "/"; }
    std::string complete_list(const std::string& key) const { return search_folder(key) + key + ".lsl"; }
    std::string concise_list(const std::string& key) const { return search_folder(key) + key + ".lss"; }
    std::string finish_file(const std::string& key) const { return search_folder(key) + "SEARCH.FIN"; }
    // The caller's own files in the search folder: the request as given and the window text.
    std::string request(const std::string& key) const { return search_folder(key) + "request.json"; }
    std::string window(const std::string& key) const { return search_folder(key) + "window.txt"; }

    // The files of the search that exist, in a fixed order, plus `extra` names in its search
    // folder; a file is found only by one of these names, never by a path from outside.
    std::vector<SearchFile> files(const std::string& key, const std::vector<std::string>& extra = {}) const;
    std::optional<SearchFile> file(const std::string& key, const std::string& name,
                                   const std::vector<std::string>& extra = {}) const;

    // The keys of the searches in the folder (those with a criteria file and a search folder),
    // newest first.
    std::vector<std::string> keys() const;

    // Removes every file of the search and its search folder.
    void remove(const std::string& key) const;

private:
    std::string folder_;
    std::mt19937_64 random_;
};

}  // namespace suite
