#pragma once
// The single tests of the pre-filter chain, each deciding on what a block's first records hold.
// Verdicts are one character: 'y' pass, 'n' reject, and for the identifier-list test 'S', 'P'
// (no later block of the same 2- or 4-character prefix can match), 'X' (no later block can match)
// and ' ' (exact match under a flag other than '+' or '-').
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "magscan/frame/pre_filters.h"
#include "magscan/inventory/inventory_records.h"

// Scans the first `count` entries of `IdList` (8 characters each, ascending) for `identifier`.
char IdentifierListTest(std::string_view identifier, char flag, const std::vector<std::string>& IdList, int count);

// Looks for any of the first `count` words in the project ("PROJ") or platform ("PLAT") text of
// the header, ignoring the case of A to Z. `family` is the data base family ("aro", "trk", ...).
char TextWordTest(std::string_view word, std::string_view family, const HeaderText& text,
                  const std::array<std::string, 4>& words, int count, char flag);

// Whether the survey's years reach into the wanted range.
char YearTest(std::int16_t first_year, std::int16_t last_year, std::int16_t YearFrom, std::int16_t YearTo);

// Whether the selected components hold data of the wanted kind: any of them with mode '+', all of
// them with '-'.
char DataKindTest(std::string_view DataKind, char ParameterMode, const std::array<std::int16_t, 12>& Parameters,
                  const ComponentCodes& codes);

// 'y' when the block shares a 10-degree square with the criteria. `record_capacity` is the number
// of codes the block's record holds (70 "aro", 30 "trk"); a larger stored count is cut to it.
char SquareTest(const SquareList& block, int record_capacity, const std::vector<std::int16_t>& SquareCodes);

// The developer volume restriction: the volume number alone ("03  ") or volume and directory.
bool VolumeMatches(std::string_view VoldirFilter, std::string_view volume);
