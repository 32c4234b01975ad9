#pragma once
// Every criterion of one search, filled once by LoadCriteria.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "magscan/geometry/area_polygon.h"
#include "magscan/geometry/bounding_box.h"

inline constexpr int kIdListCapacity = 300;
inline constexpr int kWordListCapacity = 4;
inline constexpr int kSquareCapacity = 649;

struct CriteriaSet {
    std::string Title = std::string(24, ' ');
    std::string SubsetName = std::string(8, ' ');
    std::string DataKind = std::string(4, ' ');

    // Flag characters of the groups: blank = absent, '+' = include, '-' = exclude.
    char SubsetFlag = ' ';
    char SourceFlag = ' ';
    char ProjectWordFlag = ' ';
    char PlatformWordFlag = ' ';
    char KeldIdFlag = ' ';
    char SurveyIdFlag = ' ';
    char YearFlag = ' ';
    char PolygonFlag = ' ';
    char DateFlag = ' ';
    char ParameterMode = '+';

    // One store for the SOUR, KELD and SURV lists; entries are 8 characters.
    std::vector<std::string> IdList = std::vector<std::string>(kIdListCapacity, std::string(8, ' '));
    std::int16_t SourceCount = 0;
    std::int16_t KeldIdCount = 0;
    std::int16_t SurveyIdCount = 0;

    std::array<std::string, kWordListCapacity> PlatformWords{};
    std::int16_t PlatformWordCount = 0;
    std::array<std::string, kWordListCapacity> ProjectWords{};
    std::int16_t ProjectWordCount = 0;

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

    BoundingBox AreaBox;
    BoundingBox SelectedBox;

    std::string DeveloperCode = std::string(6, ' ');
};
