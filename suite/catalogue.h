#pragma once
// The data bases in the inventory folders a server is given: each inventory (CODE.inv with its
// codes file CODE.cod) with its family, survey count, years, the extent of its 10-degree squares
// and its area definition and area files.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "magscan/format/family.h"

namespace suite {

struct Extent {
    double south = 0, north = 0, west = 0, east = 0;  // degrees, whole 10-degree squares
};

struct DataBaseEntry {
    std::string code;
    Family family = Family::Other;
    std::string folder;  // the inventory folder, ending in '/'
    std::int32_t surveys = 0;
    std::int32_t first_year = 0, last_year = 0;  // 0 when no survey gives one
    std::optional<Extent> extent;
    std::vector<std::string> area_files;  // the area definition file (.arf) and area files (.are)
    std::vector<std::string> projects;    // the codes file's project names
    std::string problem;                  // why the inventory could not be read, when it could not
};

const char* FamilyName(Family family);

// Reads one inventory: its blocks' heads, years and squares along the block chain.
DataBaseEntry DescribeDataBase(const std::string& folder, const std::string& code);

// The data bases of the folders, read once and again only when an inventory changes. A code found
// in two folders is taken from the first.
class Catalogue {
public:
    explicit Catalogue(std::vector<std::string> folders);
    std::vector<DataBaseEntry> entries();
    std::optional<DataBaseEntry> find(const std::string& code);

private:
    struct Cached {
        std::int64_t size = 0;
        std::int64_t time = 0;
        DataBaseEntry entry;
    };
    std::vector<std::string> folders_;
    std::mutex mutex_;
    std::map<std::string, Cached> cache_;  // by inventory path
};

}  // namespace suite
