#pragma once
// The names of every file of a search, built from the command line: the folders end in the
// platform's separator, the data base code keeps all six characters (trailing blanks included)
// and the search key is used at its own length.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "magscan/format/run_context.h"

class SearchPaths {
public:
    explicit SearchPaths(RunContext context) : context_(std::move(context)) {}

    std::string criteria() const { return work() + key() + ".cri"; }
    std::string inventory() const { return inventory_folder() + context_.DataBase + ".inv"; }
    std::string codes() const { return inventory_folder() + context_.DataBase + ".cod"; }
    std::string complete_list() const { return context_.SearchFolder + key() + ".lsl"; }
    std::string concise_list() const { return context_.SearchFolder + key() + ".lss"; }
    std::string results() const { return work() + key() + ".mgn"; }
    // The results file of the previous search a SUBS group names: its name up to the first blank.
    std::string previous_results(std::string_view subset_name) const;
    std::string area_definition() const { return inventory_folder() + context_.DataBase + ".arf"; }
    // A ready-made area file in the inventory folder, named by all eight characters of its key.
    std::string area_file(std::string_view area_key) const { return inventory_folder() + std::string(area_key) + ".are"; }
    // The area file an AREAS run builds in the work folder, named after the search key.
    std::string new_area_file() const { return work() + key() + ".are"; }
    // The search folder of a search key: the work folder, the key and the separator.
    static std::string search_folder(const std::string& work_folder, std::string_view key);

private:
    const std::string& work() const { return context_.PathWork; }
    const std::string& inventory_folder() const { return context_.PathInv; }
    std::string key() const { return context_.key(); }

    RunContext context_;
};

// Why a command-line name cannot be part of a file name: it holds a folder separator, or, for the
// search key, it is "." or "..", which would make the search folder another folder. None for a
// name that is safe.
std::optional<std::string> UnsafeDataBase(std::string_view data_base);
std::optional<std::string> UnsafeSearchKey(std::string_view key);
