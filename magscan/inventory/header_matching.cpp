/*
 * Decides whether a survey that passed the pre-filters is selected, and what it adds. match reads
 * the block body and takes the mileage slots either from the body or, when the criteria have
 * polygons, by streaming the track through the polygon screen. It then applies the component
 * rules, rejects a polygon survey with no selected slot of at least one mile, estimates the
 * digital records, and builds the results line and the corners. The caller then passes the match
 * to WidenSelectedBox. The screen is built at most once per matcher, and not at all when a shared
 * one is given.
 */
#include "magscan/inventory/header_matching.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "magscan/format/captions.h"
#include "magscan/format/search_error.h"
#include "magscan/geometry/bounding_box.h"
#include "magscan/inventory/component_rules.h"
#include "magscan/inventory/results_file.h"
#include "magscan/inventory/track_mileage.h"

namespace {

struct RecordRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
};

std::array<float, 6> BlockMileages(const BlockBody& body) {
    std::array<float, 6> slots{};
    for (std::size_t j = 0; j < slots.size(); ++j) slots[j] = static_cast<float>(body.miles[j]);
    return slots;
}

void ApplyRules(const ComponentRuleSet& rules, std::array<float, 6>& slots) {
    for (std::size_t j = 1; j < slots.size(); ++j) {
        // Slot 0 is never changed, so rules 2 and 4 always copy the navigation mileage and never a
        // slot already altered; rules 1 and 3 keep the slot.
        if (rules[j] == 0) slots[j] = 0.0f;
        else if (rules[j] == 2 || rules[j] == 4) slots[j] = slots[0];
    }
}

bool SelectedWithPolygons(Family family, const std::array<float, 6>& slots,
                          const std::array<std::int16_t, 12>& Parameters) {
    // A track with under one navigation mile inside the polygons is never selected.
    if (slots[0] < 1.0f) return false;
    auto chosen = [&](int p) { return Parameters[p - 1] == 1; };
    if (family == Family::Aro) {
        for (int p = 1; p <= 5; ++p)
            if (chosen(p) && slots[p] >= 1.0f) return true;
        return false;
    }
    // A trk slot counts only when a parameter that feeds it is chosen: slot 1 by 1 or 8, slot 4 by
    // 4, 5 or 9, slot 5 by 6 or 7. These are the groups that ComponentRules uses.
    if (family == Family::Trk)
        return (slots[1] >= 1.0f && (chosen(1) || chosen(8))) || (slots[2] >= 1.0f && chosen(2)) ||
               (slots[3] >= 1.0f && chosen(3)) || (slots[4] >= 1.0f && (chosen(9) || chosen(4) || chosen(5))) ||
               (slots[5] >= 1.0f && (chosen(6) || chosen(7)));
    return false;
}

std::int32_t TruncatedRecords(float value) {
    // Casting NaN or a float beyond int32 is undefined in C++, so NaN gives 0 and out-of-range
    // values give the range ends.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// The digital records the selected mileage covers, at the records-per-mile rate of the ratio slot
// (slot 1 when that slot has no records or no miles). A track of 0 miles has no rate: its whole
// survey counts without polygons, nothing with them.
std::int32_t EstimateDigitalRecords(const BlockBody& body, const std::array<float, 6>& slots, int ratio_slot,
                                    bool with_polygons) {
    // A ratio slot outside 1 to 6 falls back to slot 1 (index 0).
    int k = (ratio_slot >= 1 && ratio_slot <= 6) ? ratio_slot - 1 : 0;
    if (body.digital_records[k] == 0 || body.miles[k] == 0) k = 0;
    if (body.miles[k] == 0) return with_polygons ? 0 : body.digital_records[0];
    // Example: 500 records over 100 miles is 5 per mile, and 12.5 selected miles give 62.5 + 0.1,
    // which truncates to 62. The 0.1 lifts a product that float rounding left just under a whole
    // number, such as 7.99999, up to 8.
    const float rate = static_cast<float>(body.digital_records[k]) / static_cast<float>(body.miles[k]);
    return TruncatedRecords(rate * slots[k] + 0.1f);
}

RecordRange SettledRange(RecordRange range, const BlockBody& body) {
    // A range left at its default 0..0 (always so without polygons) becomes record 1 to the
    // survey's whole digital record count.
    if (range.first < 1) range.first = 1;
    if (range.last == 0) range.last = body.digital_records[0];
    return range;
}

std::string ResultsLine(Family family, std::int32_t location, const BlockHead& head, const BlockBody& body,
                        const RecordRange& range, const ComponentRuleSet& rules) {
    SurveyRecordFields fields;
    fields.keld = head.keld;
    fields.survey_id = head.survey_id;
    fields.location = location;
    fields.digital_records = body.digital_records[0];
    fields.first_record = range.first;
    fields.last_record = range.last;
    // A blank volume is written as 9999.
    fields.volume = body.volume == "    " ? "9999" : body.volume;
    fields.trk_flags = body.trk_flags;
    fields.data_file = body.data_file;
    fields.rules = rules;
    return SurveyRecordLine(family, fields);
}

}  // namespace

// A track whose end point lies beyond the file: the reader reports the read of that point.
void SurveyMatcher::fail_track_without_end(std::int32_t location, std::int64_t point_number) {
    TrackPoint point;
    // The point number is clamped to int32 for the reader's bounds checks; when those accept the
    // point, the error below is raised instead.
    inventory_.read_track_point(location, static_cast<std::int32_t>(std::min<std::int64_t>(point_number, INT32_MAX)),
                                point);
    throw SearchError("ERROR, the track of the survey at location " + std::to_string(location) + " in " +
                          inventory_.path() + " has no end point",
                      std::string(kInventoryErrorCaption));
}

// Streams the track from the point after the block's header text to its end point.
TrackMileage SurveyMatcher::measure_track(std::int32_t location) {
    // The polygons stay as they are for the whole walk, so their envelopes are worked out once.
    if (!shared_screen_ && !screen_) screen_.emplace(criteria_.Polygons);
    TrackMeasure measure(shared_screen_ ? *shared_screen_ : *screen_);
    // Track records start kFirstTrackRecord records after the block's location. The 64-bit counter
    // keeps the sum of the runs from overflowing.
    std::int64_t record = location + inventory_layout::kFirstTrackRecord;
    while (true) {
        const InventoryFile::RecordRun points = inventory_.track_records(record);
        // An empty run means the file ended before the end point. The point named is the one after
        // those already taken.
        if (points.count == 0) fail_track_without_end(location, measure.points_taken() + 1);
        // take is true once the end point has come in; otherwise the next run starts right after
        // this one.
        if (measure.take(points.data, points.count)) return measure.result();
        record += points.count;
    }
}

SurveyVerdict SurveyMatcher::match(std::int32_t location, const BlockHead& head, const ComponentCodes& codes,
                                   std::int16_t ratio_slot, SurveyMatch& match) {
    const ComponentRuleSet rules = ComponentRules(family_, criteria_.kind(), codes, criteria_.Parameters);
    BlockBody body = inventory_.read_block_body(location, family_);
    // Only trk bodies hold slots 2 to 6, so for other families they are zeroed before use.
    if (family_ != Family::Trk)
        for (std::size_t j = 1; j < body.miles.size(); ++j) body.digital_records[j] = body.miles[j] = 0;

    const bool with_polygons = criteria_.PolygonCount() > 0;
    std::array<float, 6> slots{};
    RecordRange range;
    // Without polygons the stored whole-survey mileages are used, and the record range stays 0..0
    // for SettledRange to fill in.
    if (!with_polygons) {
        slots = BlockMileages(body);
    } else {
        // Only "aro" and "trk" surveys can be selected by area; others are not measured.
        if (family_ != Family::Aro && family_ != Family::Trk) return SurveyVerdict::Reject;
        const TrackMileage track = measure_track(location);
        slots = track.slots;
        range = {track.first_record, track.last_record};
    }
    ApplyRules(rules, slots);
    if (with_polygons && !SelectedWithPolygons(family_, slots, criteria_.Parameters)) return SurveyVerdict::Reject;

    match.values.miles = slots;
    match.values.digital_records = EstimateDigitalRecords(body, slots, ratio_slot, with_polygons);
    match.results_line.reset();
    // An AREAS run writes only the location, whatever the family. Otherwise only aro and trk
    // surveys get a results line.
    if (areas_run_)
        match.results_line = LocationRecordLine(location);
    else if (family_ == Family::Aro || family_ == Family::Trk)
        match.results_line = ResultsLine(family_, location, head, body, SettledRange(range, body), rules);
    match.corners = {Vertex{static_cast<float>(body.corner1_lat), static_cast<float>(body.corner1_lon)},
                     Vertex{static_cast<float>(body.corner2_lat), static_cast<float>(body.corner2_lon)}};
    return SurveyVerdict::Pass;
}

void WidenSelectedBox(CriteriaSet& criteria, bool AreasRun, const SurveyMatch& match) {
    if (AreasRun) return;
    BoundingBox& box = criteria.PolygonCount() > 0 ? criteria.SelectedBox : criteria.AreaBox;
    ExtendBox(match.corners[0].lat, match.corners[0].lon, box, 1);
    ExtendBox(match.corners[1].lat, match.corners[1].lon, box, 2);
}
