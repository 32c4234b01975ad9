#pragma once
// Every criterion of one search, as the criteria file gives it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "magscan/geometry/area_polygon.h"
#include "magscan/geometry/bounding_box.h"

inline constexpr int kIdListCapacity = 300;
inline constexpr int kWordListCapacity = 4;
inline constexpr int kSquareCapacity = 649;

// The flag character in column 1 of a group line: blank (the group is absent), "+" (include, or
// "any"), "-" (exclude, or "all"), or any other character, which some tests treat apart.
enum class GroupFlag { Absent, Include, Exclude, Other };
GroupFlag GroupFlagOf(char column_1);

// The TYPE group's data kind: "ANAL", "DIGI", "BOTH", "INCL", "ONLY", or any other word (four blanks
// when there is no TYPE group), which restricts nothing.
enum class KindOfData { Analog, Digital, Both, Including, Only, Other };
KindOfData KindOfDataOf(std::string_view DataKind);

// The developer code a title with the developer prefix sets; it offers the developer questions.
inline constexpr std::string_view kDeveloperCode = "wendly";

struct CriteriaSet {
    std::string Title = std::string(24, ' ');
    std::string SubsetName = std::string(8, ' ');
    std::string DataKind = std::string(4, ' ');  // as read: the results file records it
    KindOfData kind() const { return KindOfDataOf(DataKind); }

    GroupFlag SubsetFlag = GroupFlag::Absent;
    GroupFlag SourceFlag = GroupFlag::Absent;
    GroupFlag ProjectWordFlag = GroupFlag::Absent;
    GroupFlag PlatformWordFlag = GroupFlag::Absent;
    GroupFlag KeldIdFlag = GroupFlag::Absent;
    GroupFlag SurveyIdFlag = GroupFlag::Absent;
    GroupFlag YearFlag = GroupFlag::Absent;
    GroupFlag PolygonFlag = GroupFlag::Absent;
    GroupFlag DateFlag = GroupFlag::Absent;
    // PARA flag: Include asks for any one of the chosen parameters, any other for all of them.
    GroupFlag ParameterMode = GroupFlag::Include;

    // One store for the SOUR, KELD and SURV lists; entries are 8 characters.
    std::vector<std::string> IdList = std::vector<std::string>(kIdListCapacity, std::string(8, ' '));
    std::int16_t SourceCount = 0;
    std::int16_t KeldIdCount = 0;
    std::int16_t SurveyIdCount = 0;

    std::array<std::string, kWordListCapacity> PlatformWords{};
    std::int16_t PlatformWordCount = 0;
    std::array<std::string, kWordListCapacity> ProjectWords{};
    std::int16_t ProjectWordCount = 0;

    // One digit per surveyed parameter; 1 = chosen.
    std::array<std::int16_t, 12> Parameters{};

    std::int16_t YearFrom = 0;
    std::int16_t YearTo = 9999;
    std::int32_t AddedFrom = 0;
    std::int32_t AddedTo = 99999999;

    // The criteria polygons in file order. Each count fits I3 (at most 999, down to -99), as the
    // results file needs.
    std::vector<AreaPolygon> Polygons;
    std::int16_t PolygonCount() const { return static_cast<std::int16_t>(Polygons.size()); }

    std::vector<std::int16_t> SquareCodes;  // at most kSquareCapacity distinct codes
    std::int16_t SquareCount() const { return static_cast<std::int16_t>(SquareCodes.size()); }

    // The box of the criteria polygons (of the selected surveys when there is none), and the box of
    // the selected surveys of a polygon search.
    BoundingBox AreaBox;
    BoundingBox SelectedBox;

    std::string DeveloperCode = std::string(6, ' ');
};
