#pragma once
#include <array>
#include <cstdint>

#include "magscan/frame/pre_filters.h"
#include "magscan/inventory/inventory_records.h"

struct Run;

struct SurveyMileages {
    std::array<float, 6> miles{};  // navigation, total field, x/y/z, d/h/z, residual, radiometrics
    std::int32_t digital_records = 0;
};

// Measures the survey at `location` against the criteria; for a selected survey (Pass) writes its
// results record and widens the box of the selected surveys. Reject rejects it.
SurveyVerdict MatchSurvey(Run& run, std::int32_t location, const BlockHead& head, const ComponentCodes& codes,
                 std::int16_t ratio_slot, SurveyMileages& result);
