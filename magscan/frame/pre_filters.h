#pragma once
#include <array>
#include <cstdint>

#include "magscan/inventory/inventory_records.h"

struct Run;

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
ComponentCodes RemappedCodes(const Run& run, const BlockHead& head);

// The pre-filter chain for the block at `location`: Pass (go on to the matching), Reject,
// SkipSource or SkipProject (reject and continue at the SkipLink), EndWalk (reject and end the walk).
SurveyVerdict ApplyPreFilters(Run& run, std::int32_t location, const BlockHead& head, const HeaderText& text,
                              const ComponentCodes& codes);
