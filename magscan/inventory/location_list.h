#pragma once
// A list of inventory locations that a walk visits instead of following the block chain: the
// survey lines of a previous results file (KELD number in columns 1-8, location in 18-24) or the
// location lines of an area file (location in columns 1-7). A line whose first eight columns are
// "99999999", or the end of the file, ends the list.
#include <cstdint>
#include <optional>

#include "magscan/format/text_files.h"

enum class ListedLocation { InSurveyLine, InLocationLine };

class LocationList {
public:
    LocationList(TextInput& file, ListedLocation where) : file_(file), where_(where) {}

    // The next listed location; none at the end of the list. An unreadable location is a
    // SearchError naming the file and the line.
    std::optional<std::int32_t> next();

private:
    TextInput& file_;
    ListedLocation where_;
};
