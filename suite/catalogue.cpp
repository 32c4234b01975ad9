/*
 * Describes each data base in a list of inventory folders. entries scans the folders in order and
 * their .inv files in sorted order, and keeps the first of any repeated code. It calls
 * DescribeDataBase for a path only when that path's cached size or write time has changed.
 * DescribeDataBase gathers the area files and project names and checks the inventory header. It
 * then walks the block chain to count surveys, widen the year span and join the 10-degree squares
 * into one extent. The mutex guards the cache, and find goes through entries, so it refreshes the
 * cache too.
 */
#include "suite/catalogue.h"

#include <algorithm>
#include <filesystem>

#include "magscan/format/search_error.h"
#include "magscan/format/text_files.h"
#include "magscan/geometry/ten_degree_squares.h"
#include "magscan/inventory/block_walk.h"
#include "magscan/inventory/inventory_layout.h"

namespace suite {
namespace fs = std::filesystem;
namespace {

// The south-west corner of each 10-degree square code.
const std::map<std::int16_t, std::pair<int, int>>& SquareCorners() {
    // Built once, on the first call, from all 18 by 36 = 648 corners: latitudes -90 to 80 and
    // longitudes -180 to 170.
    static const auto corners = [] {
        std::map<std::int16_t, std::pair<int, int>> map;
        for (int lat = -90; lat < 90; lat += 10)
            for (int lon = -180; lon < 180; lon += 10) map[SquareCode(lat, lon)] = {lat, lon};
        return map;
    }();
    return corners;
}

// The first square sets the extent, and later ones only widen it. Squares with corners (0, 0) and
// (10, -20) give south 0, north 20, west -20 and east 10.
void Extend(std::optional<Extent>& extent, int lat, int lon) {
    const Extent square{double(lat), double(lat + 10), double(lon), double(lon + 10)};
    if (!extent) {
        extent = square;
        return;
    }
    extent->south = std::min(extent->south, square.south);
    extent->north = std::max(extent->north, square.north);
    extent->west = std::min(extent->west, square.west);
    extent->east = std::max(extent->east, square.east);
}

// Drops trailing blanks only, so a line of blanks becomes empty.
std::string Trimmed(const std::string& text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// Project names are columns 6 to 20 of each line, and a missing codes file gives an empty list.
// The ZZZZ line ends the list, though a name on it is still taken.
std::vector<std::string> ProjectNames(const std::string& codes_path) {
    std::vector<std::string> names;
    TextInput codes;
    if (!codes.open(codes_path)) return names;
    std::string line;
    while (codes.next_line(line)) {
        // substr(5, ...) would throw on a line shorter than 5 characters; a line of exactly 5
        // yields an empty name.
        if (line.size() < 5) continue;
        const std::string name = Trimmed(line.substr(5, 15));
        if (!name.empty()) names.push_back(name);
        if (line.rfind("ZZZZ", 0) == 0) break;
    }
    return names;
}

}  // namespace

const char* FamilyName(Family family) {
    switch (family) {
    case Family::Aro: return "aeromagnetic surveys";
    case Family::Trk: return "ship-track geophysics";
    case Family::Hyd: return "hydrographic surveys";
    case Family::Other: break;
    }
    return "other";
}

DataBaseEntry DescribeDataBase(const std::string& folder, const std::string& code) {
    DataBaseEntry entry;
    entry.code = code;
    entry.family = FamilyOf(code);
    entry.folder = folder;
    // File names pad the code with blanks to 6 characters, so code "aro" reads "aro   .inv" and
    // "aro   .cod".
    const std::string base = folder + code + std::string(6 - std::min<std::size_t>(6, code.size()), ' ');
    std::error_code error;
    // A folder that cannot be listed leaves the loop empty. Every .are file is taken, but an .arf
    // file only when its name starts with the code.
    for (const auto& file : fs::directory_iterator(folder, error)) {
        const std::string name = file.path().filename().string();
        if ((file.path().extension() == ".arf" && name.rfind(code, 0) == 0) || file.path().extension() == ".are")
            entry.area_files.push_back(name);
    }
    std::sort(entry.area_files.begin(), entry.area_files.end());
    entry.projects = ProjectNames(base + ".cod");
    // Reading goes on without a codes file, and a later problem replaces this message.
    if (!fs::is_regular_file(base + ".cod")) entry.problem = "no codes file " + code + ".cod";
    if (entry.family == Family::Other) {
        entry.problem = "the code names no family the search knows (aro, trk, hyd)";
        return entry;
    }
    try {
        InventoryFile inventory;
        const int record_length =
            entry.family == Family::Hyd ? inventory_layout::kHydRecordLength : inventory_layout::kRecordLength;
        if (!inventory.open(base + ".inv", record_length)) {
            entry.problem = "cannot open " + base + ".inv";
            return entry;
        }
        const InventoryHeader header = inventory.read_header();
        if (header.version != 40 || header.loc1st == 0) {
            entry.problem = "not a sorted version 4.0 inventory";
            return entry;
        }
        BlockWalk walk(inventory, header, nullptr);
        std::int32_t location = 0;
        BlockHead head;
        HeaderText text;
        const auto& corners = SquareCorners();
        while (walk.next(location, head, text)) {
            ++entry.surveys;
            std::int16_t first = 0, last = 0;
            inventory.read_years(location, first, last);
            // A zero first year is ignored for first_year, while last_year takes the larger of
            // both years, so a survey with first year F and last 0 still raises last_year to F.
            if (first > 0) entry.first_year = entry.first_year == 0 ? first : std::min<std::int32_t>(entry.first_year, first);
            entry.last_year = std::max<std::int32_t>(entry.last_year, std::max(first, last));
            const SquareList squares = inventory.read_squares(location, entry.family);
            // Only the usable codes count, and a code with no corner in the map is skipped.
            for (int i = 0; i < squares.usable(); ++i) {
                const auto corner = corners.find(squares.codes[static_cast<std::size_t>(i)]);
                if (corner != corners.end()) Extend(entry.extent, corner->second.first, corner->second.second);
            }
        }
    } catch (const SearchError& failure) {
        // Counts, years and extent gathered before the failure stay in the returned entry.
        entry.problem = failure.message;
    }
    return entry;
}

Catalogue::Catalogue(std::vector<std::string> folders) : folders_(std::move(folders)) {
    // DescribeDataBase appends file names straight onto the folder, so each folder must end in
    // '/'.
    for (auto& folder : folders_)
        if (folder.empty() || folder.back() != '/') folder += '/';
}

std::vector<DataBaseEntry> Catalogue::entries() {
    std::lock_guard lock(mutex_);
    std::vector<DataBaseEntry> found;
    for (const auto& folder : folders_) {
        std::vector<fs::path> inventories;
        std::error_code error;
        for (const auto& file : fs::directory_iterator(folder, error))
            if (file.path().extension() == ".inv") inventories.push_back(file.path());
        std::sort(inventories.begin(), inventories.end());
        for (const auto& path : inventories) {
            const std::string code = Trimmed(path.stem().string());
            // Codes are checked against those already found, so the same code in a later folder is
            // passed over.
            if (code.empty() || code.size() > 6 ||
                std::any_of(found.begin(), found.end(), [&](const auto& entry) { return entry.code == code; }))
                continue;
            const auto size = static_cast<std::int64_t>(fs::file_size(path, error));
            const auto time = static_cast<std::int64_t>(fs::last_write_time(path, error).time_since_epoch().count());
            auto& cached = cache_[path.string()];
            // A new map slot has an empty code, so a first visit always describes the inventory;
            // after that, only a change of size or time does.
            if (cached.entry.code.empty() || cached.size != size || cached.time != time)
                cached = {size, time, DescribeDataBase(folder, code)};
            found.push_back(cached.entry);
        }
    }
    return found;
}

std::optional<DataBaseEntry> Catalogue::find(const std::string& code) {
    // Each call rescans every folder through entries and re-reads any changed inventory.
    for (auto& entry : entries())
        if (entry.code == code) return entry;
    return std::nullopt;
}

}  // namespace suite
