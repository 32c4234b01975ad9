#include "magscan/frame/pre_filters.h"

#include "magscan/frame/pre_filter_tests.h"
#include "magscan/frame/run.h"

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

SurveyVerdict YearsOf(Run& run, std::int32_t location) {
    std::int16_t first_year = 0, last_year = 0;
    run.inventory.read_years(location, first_year, last_year);
    return YearTest(first_year, last_year, run.criteria.YearFrom, run.criteria.YearTo);
}

bool InDateRange(const BlockHead& head, const CriteriaSet& criteria) {
    return head.date_added() >= criteria.AddedFrom && head.date_added() <= criteria.AddedTo;
}

// Only the "aro" and "trk" families store square lists; a block of any other family shares no
// square with the criteria.
SurveyVerdict SquaresOf(Run& run, std::int32_t location) {
    const Family family = run.ctx.family();
    if (family != Family::Aro && family != Family::Trk) return SurveyVerdict::Reject;
    const bool trk = family == Family::Trk;
    const SquareList squares = run.inventory.read_squares(location, trk);
    return SquareTest(squares, trk ? 30 : 70, run.criteria.SquareCodes);
}

bool Active(GroupFlag flag) { return flag != GroupFlag::Absent; }

// Whether an identifier-list verdict on the KELD number ends the chain: a rejection, possibly with
// a move of the walk.
bool EndsChain(SurveyVerdict verdict) { return verdict != SurveyVerdict::Pass && verdict != SurveyVerdict::Blank; }

}  // namespace

ComponentCodes RemappedCodes(const Run& run, const BlockHead& head) {
    ComponentCodes codes{};
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = CodeDigit(i < head.availability.size() ? head.availability[i] : ' ');
    const KindOfData kind = run.criteria.kind();
    if (head.date_added() > run.ctx.RunDate && (kind == KindOfData::Including || kind == KindOfData::Only))
        for (auto& code : codes) code = NotAtKeld(code);
    return codes;
}

// The chain in its fixed order; the first rejection ends it. The tests that decide by a verdict
// set the chain's verdict, which the data-kind test reads.
SurveyVerdict ApplyPreFilters(Run& run, std::int32_t location, const BlockHead& head, const HeaderText& text,
                              const ComponentCodes& codes) {
    using enum SurveyVerdict;
    const CriteriaSet& criteria = run.criteria;
    const Family family = run.ctx.family();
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
        verdict = TextWordTest(HeaderWord::Project, family, text, criteria.ProjectWords, criteria.ProjectWordCount,
                               criteria.ProjectWordFlag);
        if (verdict != Pass) return Reject;
    }
    if (Active(criteria.PlatformWordFlag)) {
        verdict = TextWordTest(HeaderWord::Platform, family, text, criteria.PlatformWords,
                               criteria.PlatformWordCount, criteria.PlatformWordFlag);
        if (verdict != Pass) return Reject;
    }
    if (Active(criteria.YearFlag) && YearsOf(run, location) == Reject) return Reject;
    if (Active(criteria.ParameterMode)) {
        verdict = DataKindTest(criteria.kind(), criteria.ParameterMode, criteria.Parameters, codes, verdict);
        if (verdict == Reject) return Reject;
    }
    if (!InDateRange(head, criteria)) return Reject;
    if (Active(criteria.PolygonFlag) && SquaresOf(run, location) == Reject) return Reject;
    if (run.VoldirFilter != "    " && !VolumeMatches(run.VoldirFilter, head.volume)) return Reject;
    return Pass;
}
