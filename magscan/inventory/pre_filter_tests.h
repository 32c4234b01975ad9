#pragma once
// The single tests of the pre-filter chain, each deciding on what a block's first records hold.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "magscan/criteria/criteria_set.h"
#include "magscan/format/family.h"
#include "magscan/inventory/inventory_records.h"
#include "magscan/inventory/pre_filters.h"

// Scans the first `count` entries of `IdList` (8 characters each, ascending) for `identifier`.
// Besides Pass and Reject, an include list answers SkipSource or SkipProject (no later block of
// the identifier's 2- or 4-character prefix can match) and EndWalk (no later block can match);
// an exact match under a flag other than Include or Exclude answers Blank.
SurveyVerdict IdentifierListTest(std::string_view identifier, GroupFlag flag, const std::vector<std::string>& IdList,
                                 int count);

// Where the text-word test looks: the project text ("PROJ") or the platform text ("PLAT").
enum class HeaderWord { Project, Platform };

// Looks for any of the first `count` words in the header's project or platform text, ignoring
// the case of A to Z: Pass or Reject.
SurveyVerdict TextWordTest(HeaderWord word, Family family, const HeaderText& text,
                           const std::array<std::string, 4>& words, int count, GroupFlag flag);

// Whether the survey's years reach into the wanted range: Pass or Reject.
SurveyVerdict YearTest(std::int16_t first_year, std::int16_t last_year, std::int16_t YearFrom, std::int16_t YearTo);

// Whether the selected components hold data of the wanted kind: any of them in Include mode, all
// of them in Exclude mode. `verdict` is the chain's verdict so far: a kind outside the test's
// table leaves it as it is, and so does a mode other than Include or Exclude once every selected
// component has been seen.
SurveyVerdict DataKindTest(KindOfData kind, GroupFlag ParameterMode, const std::array<std::int16_t, 12>& Parameters,
                           const ComponentCodes& codes, SurveyVerdict verdict);

// Pass when the block shares a 10-degree square with the criteria, else Reject. `record_capacity`
// is the number of codes the block's record holds (70 "aro", 30 "trk"); a larger stored count is
// cut to it.
SurveyVerdict SquareTest(const SquareList& block, int record_capacity, const std::vector<std::int16_t>& SquareCodes);

// The developer volume restriction: the volume number alone ("03  ") or volume and directory.
bool VolumeMatches(std::string_view VoldirFilter, std::string_view volume);
