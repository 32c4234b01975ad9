#pragma once
// The pre-filter chain: cheap tests on what the first records of a survey block hold, run before
// the matching reads its track.
#include <array>
#include <cstdint>
#include <string>

#include "magscan/criteria/criteria_set.h"
#include "magscan/format/family.h"
#include "magscan/inventory/inventory_file.h"
#include "magscan/inventory/inventory_records.h"

// SurveyVerdict: what the tests say of the survey under test. Pass goes on (or selects), Reject
// rejects; an include list of identifiers, sorted like the block chain, can also say that the walk
// may skip to the block's SkipLink (SkipSource, SkipProject) or end (EndWalk). Blank is the
// identifier-list test's answer to an exact match under a flag that neither includes nor excludes:
// the chain goes on with it, and the data-kind test may then reject it.
enum class SurveyVerdict { Pass, Reject, SkipSource, SkipProject, EndWalk, Blank };

// Availability codes of components 1 to 5, after the remapping for surveys added after the run date.
using ComponentCodes = std::array<std::int16_t, 5>;

// Reads the five codes from the block's availability field and, when the survey was added after
// the run date and the data kind is "INCL" or "ONLY", maps 1-3 to 7 and 4-6 to 8.
ComponentCodes RemappedCodes(const BlockHead& head, KindOfData kind, std::int32_t RunDate);

class PreFilterChain {
public:
    // `VoldirFilter`: the developer volume restriction, four blanks for none.
    PreFilterChain(const CriteriaSet& criteria, Family family, std::string VoldirFilter)
        : criteria_(criteria), family_(family), voldir_filter_(std::move(VoldirFilter)) {}

    // Whether the chain tests words of the header text; a walk that feeds it need not read the
    // text otherwise.
    bool reads_header_text() const;

    // The chain for the block at `location`, whose head and header text the walk has read; the
    // years and squares are read from `inventory` when their criteria are present. Pass (go on to
    // the matching), Reject, SkipSource or SkipProject (reject and continue at the SkipLink),
    // EndWalk (reject and end the walk).
    SurveyVerdict apply(InventoryFile& inventory, std::int32_t location, const BlockHead& head,
                        const HeaderText& text, const ComponentCodes& codes) const;

private:
    SurveyVerdict years(InventoryFile& inventory, std::int32_t location) const;
    SurveyVerdict squares(InventoryFile& inventory, std::int32_t location) const;

    const CriteriaSet& criteria_;
    Family family_;
    std::string voldir_filter_;
};
