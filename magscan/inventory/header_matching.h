#pragma once
// The header matching: what a survey that passed the pre-filters offers, in nautical miles of each
// data component (inside the criteria polygons when there are any) and in digital records, and
// whether the search selects it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "magscan/criteria/criteria_set.h"
#include "magscan/format/family.h"
#include "magscan/geometry/area_polygon.h"
#include "magscan/geometry/polygon_screen.h"
#include "magscan/inventory/inventory_file.h"
#include "magscan/inventory/pre_filters.h"
#include "magscan/inventory/track_mileage.h"

struct SurveyMileages {
    std::array<float, 6> miles{};  // navigation, total field, x/y/z, d/h/z, residual, radiometrics
    std::int32_t digital_records = 0;
};

// What a selected survey adds to the search.
struct SurveyMatch {
    SurveyMileages values;
    // The line for the results file (or, in an AREAS run, the area file); none for a family that
    // has no survey record.
    std::optional<std::string> results_line;
    // The block's two corners, which widen the box of the selected surveys.
    std::array<Vertex, 2> corners{};
};

class SurveyMatcher {
public:
    // `screen`, when given, is the criteria polygons' screen, shared with other matchers (it is
    // only read); without one the matcher makes its own when it first measures a track.
    SurveyMatcher(const CriteriaSet& criteria, Family family, bool AreasRun, InventoryFile& inventory,
                  const PolygonScreen* screen = nullptr)
        : criteria_(criteria), family_(family), areas_run_(AreasRun), inventory_(inventory), shared_screen_(screen) {}

    // Measures the survey at `location`; Pass selects it and fills `match`, Reject rejects it.
    // `ratio_slot` is the slot whose records-per-mile rate scales the digital-record estimate.
    SurveyVerdict match(std::int32_t location, const BlockHead& head, const ComponentCodes& codes,
                        std::int16_t ratio_slot, SurveyMatch& match);

private:
    TrackMileage measure_track(std::int32_t location);
    [[noreturn]] void fail_track_without_end(std::int32_t location, std::int64_t point_number);

    const CriteriaSet& criteria_;
    Family family_;
    bool areas_run_;
    InventoryFile& inventory_;
    const PolygonScreen* shared_screen_;
    // The criteria polygons with their envelopes, made when the first track is measured.
    std::optional<PolygonScreen> screen_;
};

// Widens the box of the selected surveys by a selected survey's corners: the AreaBox when the
// search has no polygons, the SelectedBox when it has; an AREAS run widens neither.
void WidenSelectedBox(CriteriaSet& criteria, bool AreasRun, const SurveyMatch& match);
