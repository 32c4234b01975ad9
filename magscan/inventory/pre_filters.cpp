#include "magscan/inventory/pre_filters.h"

#include "magscan/inventory/pre_filter_tests.h"

namespace {

// A digit character as its number; a blank, or anything else that is no digit, reads as 0.
std::int16_t CodeDigit(char c) { return (c >= '0' && c <= '9') ? static_cast<std::int16_t>(c - '0') : 0; }

// Surveys added after the run date hold data not (yet) at KELD: 7 for their own stretches, 8 for
// the whole track.
std::int16_t NotAtKeld(std::int16_t code) {
    if (code >= 1 && code <= 3) return 7;
    if (code >= 4 && code <= 6) return 8;
    return code;
}

bool InDateRange(const BlockHead& head, const CriteriaSet& criteria) {
    return head.date_added() >= criteria.AddedFrom && head.date_added() <= criteria.AddedTo;
}

bool Active(GroupFlag flag) { return flag != GroupFlag::Absent; }

// Whether an identifier-list verdict on the KELD number ends the chain: a rejection, possibly with
// a move of the walk.
bool EndsChain(SurveyVerdict verdict) { return verdict != SurveyVerdict::Pass && verdict != SurveyVerdict::Blank; }

}  // namespace

ComponentCodes RemappedCodes(const BlockHead& head, KindOfData kind, std::int32_t RunDate) {
    ComponentCodes codes{};
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = CodeDigit(i < head.availability.size() ? head.availability[i] : ' ');
    if (head.date_added() > RunDate && (kind == KindOfData::Including || kind == KindOfData::Only))
        for (auto& code : codes) code = NotAtKeld(code);
    return codes;
}

SurveyVerdict PreFilterChain::years(InventoryFile& inventory, std::int32_t location) const {
    std::int16_t first_year = 0, last_year = 0;
    inventory.read_years(location, first_year, last_year);
    return YearTest(first_year, last_year, criteria_.YearFrom, criteria_.YearTo);
}

// Only the "aro" and "trk" families store square lists; a block of any other family shares no
// square with the criteria.
SurveyVerdict PreFilterChain::squares(InventoryFile& inventory, std::int32_t location) const {
    if (family_ != Family::Aro && family_ != Family::Trk) return SurveyVerdict::Reject;
    const SquareList squares = inventory.read_squares(location, family_);
    return SquareTest(squares, squares.capacity, criteria_.SquareCodes);
}

bool PreFilterChain::reads_header_text() const {
    return Active(criteria_.ProjectWordFlag) || Active(criteria_.PlatformWordFlag);
}

// The chain in its fixed order; the first rejection ends it. The tests that decide by a verdict
// set the chain's verdict, which the data-kind test reads.
SurveyVerdict PreFilterChain::apply(InventoryFile& inventory, std::int32_t location, const BlockHead& head,
                                    const HeaderText& text, const ComponentCodes& codes) const {
    using enum SurveyVerdict;
    const CriteriaSet& criteria = criteria_;
    SurveyVerdict verdict = Pass;
    if (Active(criteria.SourceFlag)) {
        verdict = IdentifierListTest(head.keld, criteria.SourceFlag, criteria.IdList, criteria.SourceCount);
        if (EndsChain(verdict)) return verdict;
    }
    if (Active(criteria.KeldIdFlag)) {
        verdict = IdentifierListTest(head.keld, criteria.KeldIdFlag, criteria.IdList, criteria.KeldIdCount);
        if (EndsChain(verdict)) return verdict;
    }
    // Survey identifiers do not follow the chain's order, so their list never moves the walk.
    if (Active(criteria.SurveyIdFlag)) {
        verdict = IdentifierListTest(head.survey_id, criteria.SurveyIdFlag, criteria.IdList, criteria.SurveyIdCount);
        if (verdict != Pass) return Reject;
    }
    if (Active(criteria.ProjectWordFlag)) {
        verdict = TextWordTest(HeaderWord::Project, family_, text, criteria.ProjectWords, criteria.ProjectWordCount,
                               criteria.ProjectWordFlag);
        if (verdict != Pass) return Reject;
    }
    if (Active(criteria.PlatformWordFlag)) {
        verdict = TextWordTest(HeaderWord::Platform, family_, text, criteria.PlatformWords,
                               criteria.PlatformWordCount, criteria.PlatformWordFlag);
        if (verdict != Pass) return Reject;
    }
    if (Active(criteria.YearFlag) && years(inventory, location) == Reject) return Reject;
    if (Active(criteria.ParameterMode)) {
        verdict = DataKindTest(criteria.kind(), criteria.ParameterMode, criteria.Parameters, codes, verdict);
        if (verdict == Reject) return Reject;
    }
    if (!InDateRange(head, criteria)) return Reject;
    if (Active(criteria.PolygonFlag) && squares(inventory, location) == Reject) return Reject;
    if (voldir_filter_ != "    " && !VolumeMatches(voldir_filter_, head.volume)) return Reject;
    return Pass;
}
