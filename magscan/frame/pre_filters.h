#pragma once
#include <array>
#include <cstdint>

#include "magscan/inventory/inventory_records.h"

struct Run;

// Availability codes of components 1 to 5, after the remapping for surveys added after the run date.
using ComponentCodes = std::array<std::int16_t, 5>;

// Reads the five codes from the block's availability field and, when the survey was added after
// the run date and the data kind is "INCL" or "ONLY", maps 1-3 to 7 and 4-6 to 8.
ComponentCodes RemappedCodes(const Run& run, const BlockHead& head);

// The pre-filter chain for the block at `location`: 'y' go on, 'n' reject, 'S' or 'P' reject and
// continue at the SkipLink, 'X' reject and end the walk.
char ApplyPreFilters(Run& run, std::int32_t location, const BlockHead& head, const HeaderText& text,
                     const ComponentCodes& codes);
