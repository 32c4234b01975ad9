#pragma once
// The kind of inventory a data base code names, by its first three characters: aeromagnetic
// surveys ("aro"), ship tracks ("trk") or hydrographic surveys ("hyd"). The family chooses record
// layouts, default parameters and report headings.
#include <string_view>

enum class Family { Aro, Trk, Hyd, Other };

inline Family FamilyOf(std::string_view data_base) {
    const std::string_view prefix = data_base.substr(0, 3);
    if (prefix == "aro") return Family::Aro;
    if (prefix == "trk") return Family::Trk;
    if (prefix == "hyd") return Family::Hyd;
    return Family::Other;
}
