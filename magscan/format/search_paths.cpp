/*
 * Derives file and folder names from command-line values, and reports a data base code or search
 * key that would lead a built path out of the folder it is joined to.
 */
#include "magscan/format/search_paths.h"

#include "platform/file_system.h"

namespace {

bool HoldsSeparator(std::string_view name) {
    // '/' is refused on every platform, as well as the platform's own separator.
    return name.find('/') != std::string_view::npos || name.find(platform::folder_separator()) != std::string_view::npos;
}

}  // namespace

std::string SearchPaths::previous_results(std::string_view subset_name) const {
    // A name without a blank is used whole, since find gives npos and substr then keeps
    // everything.
    return work() + std::string(subset_name.substr(0, subset_name.find(' '))) + ".mgn";
}

std::string SearchPaths::search_folder(const std::string& work_folder, std::string_view key) {
    return work_folder + std::string(key) + platform::folder_separator();
}

std::optional<std::string> UnsafeDataBase(std::string_view data_base) {
    if (HoldsSeparator(data_base)) return "DataBase argument holds a folder separator: " + std::string(data_base);
    return std::nullopt;
}

std::optional<std::string> UnsafeSearchKey(std::string_view key) {
    if (HoldsSeparator(key)) return "SearchKey argument holds a folder separator: " + std::string(key);
    if (key == "." || key == "..") return "SearchKey argument names a folder: " + std::string(key);
    return std::nullopt;
}
