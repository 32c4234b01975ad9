/*
 * Yields one location per line of a list file until the file ends or a line's columns 1-8 read
 * "99999999".
 */
#include "magscan/inventory/location_list.h"

#include "magscan/format/captions.h"
#include "magscan/format/fixed_columns.h"
#include "magscan/format/search_error.h"

std::optional<std::int32_t> LocationList::next() {
    std::string line;
    if (!file_.next_line(line)) return std::nullopt;
    const FixedColumns columns(line);
    if (columns.text(1, 8) == "99999999") return std::nullopt;
    // Columns 18-24 are read for InSurveyLine lists, otherwise columns 1-7.
    const auto location = where_ == ListedLocation::InSurveyLine ? columns.integer(18, 24) : columns.integer(1, 7);
    // An unreadable location throws, naming the file and line.
    if (!location)
        throw SearchError("ERROR, unreadable location in " + file_.path() + " line " + std::to_string(file_.line_number()),
                          std::string(kWierdErrorCaption));
    return *location;
}
