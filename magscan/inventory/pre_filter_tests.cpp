/*
 * Implements each single pre-filter test as a pure function of the block's fields and the
 * criteria: sorted identifier lists, case-folded word searches in fixed header columns, year
 * overlap, component data kinds, square codes and the volume restriction. Each file-local helper
 * serves one test. Only the identifier-list test answers more than Pass or Reject; the data-kind
 * test may hand back the verdict it was given.
 */
#include "magscan/inventory/pre_filter_tests.h"

#include <algorithm>
#include <optional>

#include "magscan/format/fixed_format.h"

namespace {

// Identifiers and entries are compared as 8 blank-padded bytes.
using IdField = std::array<char, 8>;

// A longer identifier is cut to its first eight characters, and a shorter one is padded with
// blanks, so every comparison below reads exactly eight bytes.
IdField AsIdField(std::string_view text) {
    IdField field;
    field.fill(' ');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), field.size()), field.begin());
    return field;
}

// Byte-value comparison of the first `length` characters.
int CompareLeading(const IdField& a, const IdField& b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool BlankFrom(const IdField& entry, std::size_t first) {
    return std::all_of(entry.begin() + first, entry.end(), [](char c) { return c == ' '; });
}

enum class ListOutcome { BelowAt2, BelowAt4, BelowAt8, PrefixMatch, ExactMatch, PastTheEnd };

// One entry: the outcome when it stops the scan, nothing when the scan goes on.
std::optional<ListOutcome> CompareWithEntry(const IdField& id, const IdField& entry) {
    // The list is ascending, so an identifier that sorts below an entry sorts below every later
    // entry too, and the scan can stop there; an identifier above the entry lets the scan go on.
    const int two = CompareLeading(id, entry, 2);
    if (two < 0) return ListOutcome::BelowAt2;
    if (two > 0) return std::nullopt;
    // An entry blank from column 3 on stands for a whole 2-character prefix: "AB" followed by six
    // blanks matches "AB12CDEF". The same holds below for a 4-character prefix.
    if (BlankFrom(entry, 2)) return ListOutcome::PrefixMatch;
    const int four = CompareLeading(id, entry, 4);
    if (four < 0) return ListOutcome::BelowAt4;
    if (four > 0) return std::nullopt;
    if (BlankFrom(entry, 4)) return ListOutcome::PrefixMatch;
    const int all = CompareLeading(id, entry, 8);
    if (all < 0) return ListOutcome::BelowAt8;
    if (all == 0) return ListOutcome::ExactMatch;
    return std::nullopt;
}

SurveyVerdict VerdictFor(ListOutcome outcome, GroupFlag flag) {
    using enum SurveyVerdict;
    const bool include = flag == GroupFlag::Include;
    switch (outcome) {
        case ListOutcome::BelowAt2: return include ? SkipSource : Pass;
        case ListOutcome::BelowAt4: return include ? SkipProject : Pass;
        case ListOutcome::BelowAt8: return include ? Reject : Pass;
        case ListOutcome::PrefixMatch: return include ? Pass : Reject;
        // Under a prefix match, every flag other than Include rejects. Under an exact match, only
        // Exclude rejects, and any other non-include flag gives Blank.
        case ListOutcome::ExactMatch: return include ? Pass : (flag == GroupFlag::Exclude ? Reject : Blank);
        case ListOutcome::PastTheEnd: return include ? EndWalk : Pass;
    }
    return Pass;
}

SurveyVerdict PassIf(bool condition) { return condition ? SurveyVerdict::Pass : SurveyVerdict::Reject; }

// Only A to Z are folded, so letters outside ASCII compare byte for byte.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualFolded(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

// Columns first..last of a header line, blank-padded to 78 characters.
std::string HeaderColumns(const std::string& line, int first, int last) {
    std::string text = fixed::A(std::string_view(line).substr(std::min<std::size_t>(line.size(), first - 1)),
                                last - first + 1);
    // The resize cuts a longer result or pads a shorter one, so every searched text is 78
    // characters before trimming.
    text.resize(78, ' ');
    return text;
}

// The text the word is looked for in; families without a project text have none.
std::string WordText(HeaderWord word, Family family, const HeaderText& text) {
    // The platform text is read from the same columns whatever the family; only the project text's
    // columns depend on the family.
    if (word == HeaderWord::Platform) return HeaderColumns(text[1], 19, 39);
    switch (family) {
        case Family::Trk: return HeaderColumns(text[2], 1, 58);
        case Family::Aro: return HeaderColumns(text[2], 1, 78);
        case Family::Hyd: return HeaderColumns(text[2], 1, 29);
        case Family::Other: break;
    }
    return std::string(78, ' ');
}

bool TextHolds(std::string_view text, std::string_view entry) {
    const std::size_t length = text.size();
    const std::size_t pattern = entry.size();
    if (pattern > length) return false;
    // This is a plain search at every start position, so "Marine Survey" holds "SURVEY".
    for (std::size_t start = 0; start + pattern <= length; ++start)
        if (EqualFolded(text.substr(start, pattern), entry)) return true;
    return false;
}

// The verdict of one component under the data kind; kinds not listed leave it as it was.
SurveyVerdict ComponentKindVerdict(KindOfData kind, int code, SurveyVerdict verdict) {
    switch (kind) {
        case KindOfData::Analog: return PassIf(code == 1 || code == 3 || code == 4 || code == 6);
        case KindOfData::Digital: return PassIf(code == 2 || code == 3 || code == 5 || code == 6);
        case KindOfData::Both: return PassIf(code >= 1 && code <= 6);
        case KindOfData::Including: return PassIf(code != 0);
        case KindOfData::Only: return PassIf(code == 7 || code == 8);
        case KindOfData::Other: break;
    }
    return verdict;
}

}  // namespace

SurveyVerdict IdentifierListTest(std::string_view identifier, GroupFlag flag, const std::vector<std::string>& IdList,
                                 int count) {
    const IdField id = AsIdField(identifier);
    // A negative count or one beyond the list is clamped. With no entries scanned, the outcome is
    // PastTheEnd, which under Include ends the walk.
    const int entries = std::clamp(count, 0, static_cast<int>(IdList.size()));
    for (int i = 0; i < entries; ++i)
        if (const auto outcome = CompareWithEntry(id, AsIdField(IdList[i]))) return VerdictFor(*outcome, flag);
    return VerdictFor(ListOutcome::PastTheEnd, flag);
}

SurveyVerdict TextWordTest(HeaderWord word, Family family, const HeaderText& text,
                           const std::array<std::string, 4>& words, int count, GroupFlag flag) {
    const std::string padded = WordText(word, family, text);
    const std::string_view searched = fixed::trimmed(padded);
    const int entries = std::clamp(count, 0, static_cast<int>(words.size()));
    bool hit = false;
    // The search stops at the first word found. Under Include a hit passes; under any other flag
    // only a miss passes.
    for (int i = 0; i < entries && !hit; ++i) {
        const std::string entry = fixed::A(words[i], 12);
        hit = TextHolds(searched, fixed::trimmed(entry));
    }
    return PassIf(hit == (flag == GroupFlag::Include));
}

SurveyVerdict YearTest(std::int16_t first_year, std::int16_t last_year, std::int16_t YearFrom, std::int16_t YearTo) {
    // The test passes when the ranges overlap: a survey of 1975-1980 passes for 1979-1990 and
    // fails for 1981-1990.
    return PassIf(!(last_year < YearFrom || first_year > YearTo));
}

SurveyVerdict DataKindTest(KindOfData kind, GroupFlag ParameterMode, const std::array<std::int16_t, 12>& Parameters,
                           const ComponentCodes& codes, SurveyVerdict verdict) {
    for (int component = 1; component <= 10; ++component) {
        if (Parameters[component - 1] != 1) continue;
        // Only components 1 to 5 have codes, so a selected component 6 to 10 is tested with code
        // 0. Analog, Digital, Both and Including reject that code.
        const int code = component <= 5 ? codes[component - 1] : 0;
        verdict = ComponentKindVerdict(kind, code, verdict);
        // In Include mode the first passing component decides. In Exclude mode the first rejected
        // one decides.
        if (ParameterMode == GroupFlag::Include && verdict == SurveyVerdict::Pass) return verdict;
        if (ParameterMode == GroupFlag::Exclude && verdict == SurveyVerdict::Reject) return verdict;
    }
    if (ParameterMode == GroupFlag::Include) return SurveyVerdict::Reject;
    if (ParameterMode == GroupFlag::Exclude) return SurveyVerdict::Pass;
    return verdict;
}

SurveyVerdict SquareTest(const SquareList& block, int record_capacity, const std::vector<std::int16_t>& SquareCodes) {
    // The stored count is cut to the record's capacity and to the codes actually held, so a larger
    // stored count never reads past them.
    const int held = std::min({block.usable(), record_capacity, static_cast<int>(block.codes.size())});
    for (const std::int16_t wanted : SquareCodes) {
        for (int i = 0; i < held; ++i) {
            if (block.codes[i] == wanted) return SurveyVerdict::Pass;
            // The codes are scanned in ascending order, so a code above the wanted one ends the
            // search for that code.
            if (block.codes[i] > wanted) break;
        }
    }
    return SurveyVerdict::Reject;
}

bool VolumeMatches(std::string_view VoldirFilter, std::string_view volume) {
    const std::string filter = fixed::A(VoldirFilter, 4);
    const std::string field = fixed::A(volume, 4);
    // Blank columns 3 and 4 restrict to the volume alone, so "03  " matches "0312". Otherwise all
    // four characters must agree.
    const bool volume_only = filter[2] == ' ' && filter[3] == ' ';
    return volume_only ? filter.compare(0, 2, field, 0, 2) == 0 : filter == field;
}
