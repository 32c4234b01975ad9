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

// The identifier-list tests on the KELD number: a skip verdict passes through to the walk.
char KeldNumberList(char flag, const BlockHead& head, const CriteriaSet& criteria, std::int16_t count) {
    const char verdict = IdentifierListTest(head.keld, flag, criteria.IdList, count);
    if (verdict == 'n' || verdict == 'S' || verdict == 'P' || verdict == 'X') return verdict;
    return 'y';
}

char YearsOf(Run& run, std::int32_t location) {
    std::int16_t first_year = 0, last_year = 0;
    run.inventory.read_years(location, first_year, last_year);
    return YearTest(first_year, last_year, run.criteria.YearFrom, run.criteria.YearTo);
}

char DateTest(const BlockHead& head, const CriteriaSet& criteria) {
    return (head.date_added() < criteria.AddedFrom || head.date_added() > criteria.AddedTo) ? 'n' : 'y';
}

// Only the "aro" and "trk" families store square lists; a block of any other family shares no
// square with the criteria.
char SquaresOf(Run& run, std::int32_t location) {
    const std::string family = run.ctx.family();
    if (family != "aro" && family != "trk") return 'n';
    const bool trk = family == "trk";
    const SquareList squares = run.inventory.read_squares(location, trk);
    return SquareTest(squares, trk ? 30 : 70, run.criteria.SquareCodes);
}

// The tests that only pass or reject, in chain order after the identifier lists.
char RemainingTests(Run& run, std::int32_t location, const BlockHead& head, const HeaderText& text,
                    const ComponentCodes& codes) {
    const CriteriaSet& criteria = run.criteria;
    const std::string family = run.ctx.family();
    if (criteria.ProjectWordFlag != ' ' &&
        TextWordTest("PROJ", family, text, criteria.ProjectWords, criteria.ProjectWordCount,
                     criteria.ProjectWordFlag) != 'y')
        return 'n';
    if (criteria.PlatformWordFlag != ' ' &&
        TextWordTest("PLAT", family, text, criteria.PlatformWords, criteria.PlatformWordCount,
                     criteria.PlatformWordFlag) != 'y')
        return 'n';
    if (criteria.YearFlag != ' ' && YearsOf(run, location) == 'n') return 'n';
    if (criteria.ParameterMode != ' ' &&
        DataKindTest(criteria.DataKind, criteria.ParameterMode, criteria.Parameters, codes) == 'n')
        return 'n';
    if (DateTest(head, criteria) == 'n') return 'n';
    if (criteria.PolygonFlag != ' ' && SquaresOf(run, location) == 'n') return 'n';
    if (run.VoldirFilter != "    " && !VolumeMatches(run.VoldirFilter, head.volume)) return 'n';
    return 'y';
}

}  // namespace

ComponentCodes RemappedCodes(const Run& run, const BlockHead& head) {
    ComponentCodes codes{};
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = CodeDigit(i < head.availability.size() ? head.availability[i] : ' ');
    const std::string& kind = run.criteria.DataKind;
    if (head.date_added() > run.ctx.RunDate && (kind == "INCL" || kind == "ONLY"))
        for (auto& code : codes) code = NotAtKeld(code);
    return codes;
}

char ApplyPreFilters(Run& run, std::int32_t location, const BlockHead& head, const HeaderText& text,
                     const ComponentCodes& codes) {
    const CriteriaSet& criteria = run.criteria;
    if (criteria.SourceFlag != ' ') {
        const char verdict = KeldNumberList(criteria.SourceFlag, head, criteria, criteria.SourceCount);
        if (verdict != 'y') return verdict;
    }
    if (criteria.KeldIdFlag != ' ') {
        const char verdict = KeldNumberList(criteria.KeldIdFlag, head, criteria, criteria.KeldIdCount);
        if (verdict != 'y') return verdict;
    }
    // Survey identifiers do not follow the chain's order, so their list never moves the walk.
    if (criteria.SurveyIdFlag != ' ' &&
        IdentifierListTest(head.survey_id, criteria.SurveyIdFlag, criteria.IdList, criteria.SurveyIdCount) != 'y')
        return 'n';
    return RemainingTests(run, location, head, text, codes);
}
