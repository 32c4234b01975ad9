/*
 * Exercises each pre-filter test on its own, with inputs built by small helpers and expected
 * verdicts written as single letters that Verdict turns into SurveyVerdict values.
 * IdentifierListTest, TextWordTest, YearTest, DataKindTest, SquareTest and VolumeMatches are
 * called directly, with no survey file, so each case pins one rule: how a list count limits the
 * entries read, which header columns a word is looked for in, where year ranges meet, how selected
 * components combine, how many square codes of a block count, and how a volume filter with or
 * without a directory matches.
 */
#include "magscan/inventory/pre_filter_tests.h"

#include <gtest/gtest.h>

#include "tests/magscan/support/verdict_letters.h"

namespace {

// Builds a 300-entry list of eight blanks and fills it from the front, so entries past those given
// stay blank and only the count passed to the test decides how many are looked at.
std::vector<std::string> IdList(std::initializer_list<const char*> entries) {
    std::vector<std::string> list(300, std::string(8, ' '));
    std::size_t i = 0;
    for (const char* entry : entries) list[i++] = entry;
    return list;
}

// Any name but "PLAT" gives the project word, so the cases need only these two spellings.
HeaderWord Word(std::string_view name) { return name == "PLAT" ? HeaderWord::Platform : HeaderWord::Project; }

// Every line of the header is 80 blanks except line number `line`, counted from 1, which holds the
// text padded with blanks or cut to 80 characters.
HeaderText HeaderWith(int line, const std::string& text) {
    HeaderText header;
    header.fill(std::string(80, ' '));
    header[line - 1] = text;
    header[line - 1].resize(80, ' ');
    return header;
}

}  // namespace

// The expected letter depends on where the identifier falls against the list entries, not only on
// whether it matches: with the exact entry ABCD1234, ABCD1233 below it, ABCE0000 above it and
// ABCA0000 further below each give a different letter, and an empty list with count 0 gives yet
// another.
TEST(IdentifierListTest, IncludeListsTellTheWalkWhereToGo) {
    struct Case { std::vector<std::string> list; int count; const char* id; char flag; char verdict; };
    const auto prefix = IdList({"AB      "});
    const auto exact = IdList({"ABCD1234"});
    const auto four = IdList({"ABCD    ", "ABCF    "});
    const Case cases[] = {
        {IdList({}), 0, "AA000001", '+', 'X'},
        {prefix, 1, "AA000001", '+', 'S'}, {prefix, 1, "AB123456", '+', 'y'}, {prefix, 1, "AC000001", '+', 'X'},
        {exact, 1, "ABCD1233", '+', 'n'},  {exact, 1, "ABCD1234", '+', 'y'},  {exact, 1, "ABCE0000", '+', 'X'},
        {exact, 1, "ABCA0000", '+', 'P'},
        {four, 2, "ABCE0001", '+', 'P'},   {four, 2, "ABCF9999", '+', 'y'},   {four, 2, "ABCD0000", '+', 'y'},
        // Entries beyond the count are not looked at.
        {four, 1, "ABCF0001", '+', 'X'},
    };
    // The same list object serves several cases with different counts, so the count argument, not
    // the list size, bounds the search.
    for (const auto& c : cases) EXPECT_EQ(IdentifierListTest(c.id, GroupFlagOf(c.flag), c.list, c.count), Verdict(c.verdict)) << c.id;
}

// Under the exclude flag, a listed identifier, whether prefix or exact, gives "n" and any other
// gives "y"; under "*" a prefix match gives "n" but the exact match GHIJ1234 gives a blank
// verdict, the case the data-kind tests later start from.
TEST(IdentifierListTest, ExcludeAndOtherFlagsNeverMoveTheWalk) {
    struct Case { const char* id; char flag; char verdict; };
    const auto list = IdList({"AB      ", "CDEF    ", "GHIJ1234"});
    const Case cases[] = {
        {"AA000001", '-', 'y'}, {"AB000001", '-', 'n'}, {"CDEE0000", '-', 'y'}, {"CDEF0001", '-', 'n'},
        {"GHIJ1233", '-', 'y'}, {"GHIJ1234", '-', 'n'}, {"ZZ000000", '-', 'y'},
        {"AB000001", '*', 'n'}, {"GHIJ1234", '*', ' '}, {"ZZ000000", '*', 'y'}, {"AA000000", '*', 'y'},
    };
    for (const auto& c : cases) EXPECT_EQ(IdentifierListTest(c.id, GroupFlagOf(c.flag), list, 3), Verdict(c.verdict)) << c.id << c.flag;
}

TEST(IdentifierListTest, ComparesByteValues) {
    // A byte above 127 sorts after every letter.
    const auto list = IdList({"AB\xC4" "D0000"});
    // ABZD0000 shares the AB start with the entry but ranks below it under byte comparison, so the
    // verdict is SkipProject and not a pass.
    EXPECT_EQ(IdentifierListTest("ABZD0000", GroupFlag::Include, list, 1), SurveyVerdict::SkipProject);
}

// Matching is per stretch of text: OCEAN is found in NORTH OCEAN SURVEY but OCEANSURVEY is not, an
// empty word on include always passes, and an unknown family never finds anything.
TEST(TextWordTest, FindsWordsIgnoringCaseOfLetters) {
    struct Case { const char* word; const char* family; int line; std::string text; const char* entry; char flag; char verdict; };
    const Case cases[] = {
        {"PROJ", "aro", 3, "NORTH OCEAN SURVEY", "Ocean", '+', 'y'},
        {"PROJ", "aro", 3, "NORTH OCEAN SURVEY", "Ocean", '-', 'n'},
        {"PROJ", "aro", 3, "NORTH OCEAN SURVEY", "", '+', 'y'},
        {"PROJ", "aro", 3, "", "", '+', 'y'},
        {"PROJ", "aro", 3, "NORTH OCEAN SURVEY", "SEA", '+', 'n'},
        {"PROJ", "aro", 3, "NORTH OCEAN SURVEY", "SEA", '-', 'y'},
        {"PROJ", "aro", 3, "NORTH OCEAN SURVEY", "OCEANSURVEY", '+', 'n'},
        // Only A to Z fold: a lower-case a-umlaut byte stays apart from its capital.
        {"PROJ", "aro", 3, "\xC4GAIS", "\xE4gais", '+', 'n'},
        // Project text columns depend on the family.
        {"PROJ", "aro", 3, std::string(70, '.').append("KEYWORD"), "KEYWORD", '+', 'y'},
        {"PROJ", "trk", 3, std::string(70, '.').append("KEYWORD"), "KEYWORD", '+', 'n'},
        {"PROJ", "trk", 3, std::string(50, '.').append("KEYWORD"), "KEYWORD", '+', 'y'},
        {"PROJ", "hyd", 3, std::string(25, '.').append("KEYWORD"), "KEYWORD", '+', 'n'},
        {"PROJ", "xyz", 3, "NORTH OCEAN SURVEY", "OCEAN", '+', 'n'},
        // The platform text is line 2, columns 19-39.
        {"PLAT", "aro", 2, "                  AIRCRAFT C-GXYZ", "c-gxyz", '+', 'y'},
        {"PLAT", "aro", 2, "AIRCRAFT C-GXYZ", "c-gxyz", '+', 'n'},
        {"PLAT", "aro", 2, std::string(38, ' ').append("PIPER"), "p", '+', 'y'},
        {"PLAT", "aro", 2, std::string(38, ' ').append("PIPER"), "PI", '+', 'n'},
    };
    // Only the first of the four word slots is filled, with count 1, so each case tests exactly
    // one word.
    for (const auto& c : cases) {
        const std::array<std::string, 4> words{c.entry, "", "", ""};
        EXPECT_EQ(TextWordTest(Word(c.word), FamilyOf(c.family), HeaderWith(c.line, c.text), words, 1, GroupFlagOf(c.flag)),
                  Verdict(c.verdict))
            << c.word << " " << c.family << " " << c.text << " / " << c.entry << c.flag;
    }
}

// The count decides how many words are tried: with 4, SHELF is reached; with 1, only ARCTIC is
// tried and missed; with 0 nothing is tried, so include rejects and exclude passes.
TEST(TextWordTest, AnyOfSeveralWordsIsAHit) {
    const std::array<std::string, 4> words{"ARCTIC", "SHELF", "BASIN", "RIDGE"};
    const HeaderText header = HeaderWith(3, "LABRADOR SHELF AEROMAGNETICS");
    EXPECT_EQ(TextWordTest(HeaderWord::Project, Family::Aro, header, words, 4, GroupFlag::Include), SurveyVerdict::Pass);
    EXPECT_EQ(TextWordTest(HeaderWord::Project, Family::Aro, header, words, 1, GroupFlag::Include), SurveyVerdict::Reject);
    EXPECT_EQ(TextWordTest(HeaderWord::Project, Family::Aro, header, words, 0, GroupFlag::Include), SurveyVerdict::Reject);
    EXPECT_EQ(TextWordTest(HeaderWord::Project, Family::Aro, header, words, 0, GroupFlag::Exclude), SurveyVerdict::Pass);
}

// Both ends are inclusive: ranges sharing only 1985 or only 1990 pass, while 1984 and 1991 miss by
// a single year.
TEST(YearTest, PassesOverlappingYears) {
    EXPECT_EQ(YearTest(1980, 1985, 1985, 1990), SurveyVerdict::Pass);
    EXPECT_EQ(YearTest(1979, 1984, 1985, 1990), SurveyVerdict::Reject);
    EXPECT_EQ(YearTest(1990, 1995, 1985, 1990), SurveyVerdict::Pass);
    EXPECT_EQ(YearTest(1991, 1995, 1985, 1990), SurveyVerdict::Reject);
}

// The parameters mark selected components with nonzero entries and the codes give each component's
// code; the mode character chooses union or intersection, and the last argument is the verdict the
// chain had before this test.
TEST(DataKindTest, UnionAndIntersectionOfSelectedComponents) {
    struct Case { const char* kind; char mode; ComponentCodes codes; std::array<std::int16_t, 12> params; char verdict; };
    const std::array<std::int16_t, 12> first_two{1, 1};
    const std::array<std::int16_t, 12> aro{1, 1, 1, 1, 1};
    const std::array<std::int16_t, 12> none{};
    const std::array<std::int16_t, 12> only_six{0, 0, 0, 0, 0, 1};
    const Case cases[] = {
        {"DIGI", '+', {1, 2, 0, 0, 0}, first_two, 'y'},
        {"DIGI", '-', {1, 2, 0, 0, 0}, first_two, 'n'},
        {"DIGI", '-', {5, 2, 0, 0, 0}, first_two, 'y'},
        {"ANAL", '+', {2, 5, 1, 1, 1}, first_two, 'n'},
        {"ANAL", '+', {2, 6, 0, 0, 0}, first_two, 'y'},
        {"BOTH", '+', {0, 0, 0, 0, 7}, aro, 'n'},
        {"BOTH", '+', {0, 0, 0, 0, 6}, aro, 'y'},
        {"INCL", '+', {0, 0, 0, 0, 8}, aro, 'y'},
        {"INCL", '-', {0, 0, 0, 0, 8}, aro, 'n'},
        {"ONLY", '+', {1, 2, 3, 4, 5}, aro, 'n'},
        {"ONLY", '+', {0, 0, 7, 0, 0}, aro, 'y'},
        // A kind of no meaning decides nothing; "+" still needs a selected component.
        {"    ", '+', {0, 0, 0, 0, 0}, aro, 'y'},
        {"    ", '+', {0, 0, 0, 0, 0}, none, 'n'},
        {"    ", '-', {0, 0, 0, 0, 0}, none, 'y'},
        // Components 6 to 10 hold nothing.
        {"INCL", '+', {1, 1, 1, 1, 1}, only_six, 'n'},
        // Another mode character keeps the last component's verdict.
        {"DIGI", '*', {2, 1, 0, 0, 0}, first_two, 'n'},
        {"DIGI", '*', {1, 2, 0, 0, 0}, first_two, 'y'},
    };
    // The earlier verdict is always Pass here, so each expected letter comes from the data-kind
    // rule alone.
    for (const auto& c : cases)
        EXPECT_EQ(DataKindTest(KindOfDataOf(c.kind), GroupFlagOf(c.mode), c.params, c.codes, SurveyVerdict::Pass),
                  Verdict(c.verdict))
            << c.kind << c.mode;
}

// Starting from a blank verdict, a kind in the table, as DIGI under "+", can still give "y", while
// a non-blank earlier verdict such as "y" is kept when the kind is blank.
TEST(DataKindTest, AKindOutsideItsTableKeepsTheChainsVerdict) {
    // The blank verdict of an exact identifier match under a flag that neither includes nor
    // excludes: a kind outside the table never turns it into a pass.
    struct Case { const char* kind; char mode; char before; char verdict; };
    const std::array<std::int16_t, 12> aro{1, 1, 1, 1, 1};
    const Case cases[] = {
        {"    ", '+', ' ', 'n'}, {"XYZW", '+', ' ', 'n'}, {"    ", '-', ' ', 'y'}, {"    ", '*', ' ', ' '},
        {"    ", '+', 'y', 'y'}, {"DIGI", '+', ' ', 'y'}, {"ANAL", '*', ' ', 'n'},
    };
    // Every component code is 2 and the first five components are selected, so only the kind, the
    // mode and the earlier verdict vary.
    for (const auto& c : cases)
        EXPECT_EQ(DataKindTest(KindOfDataOf(c.kind), GroupFlagOf(c.mode), aro, {2, 2, 2, 2, 2}, Verdict(c.before)),
                  Verdict(c.verdict))
            << c.kind << c.mode << "'" << c.before << "'";
}

// The test reads the smaller of the block's count and the limit argument: with count 31 and limit
// 30 the code at index 29 is seen but index 30 is not, and with count 500 and limit 70 index 30 is
// seen.
TEST(SquareTest, SharedSquareWithinTheCodesTheRecordHolds) {
    SquareList block;
    block.count = 3;
    block.codes[0] = 1312, block.codes[1] = 1313, block.codes[2] = 7001;
    EXPECT_EQ(SquareTest(block, 70, {1313}), SurveyVerdict::Pass);
    EXPECT_EQ(SquareTest(block, 70, {1200, 7001}), SurveyVerdict::Pass);
    EXPECT_EQ(SquareTest(block, 70, {1314, 5000}), SurveyVerdict::Reject);
    // An empty list of wanted codes, like a block count of 0, never finds a shared square and
    // rejects.
    EXPECT_EQ(SquareTest(block, 70, {}), SurveyVerdict::Reject);
    block.count = 0;
    EXPECT_EQ(SquareTest(block, 70, {1312}), SurveyVerdict::Reject);
    // A count beyond the record means the codes it holds.
    block.count = 31;
    block.codes.fill(0);
    block.codes[29] = 3005;
    block.codes[30] = 3006;
    EXPECT_EQ(SquareTest(block, 30, {3005}), SurveyVerdict::Pass);
    EXPECT_EQ(SquareTest(block, 30, {3006}), SurveyVerdict::Reject);
    block.count = 500;
    EXPECT_EQ(SquareTest(block, 70, {3006}), SurveyVerdict::Pass);
}

// A filter with a blank directory matches every directory of its volume; a full filter needs the
// same directory, and does not match a blank one.
TEST(VolumeMatches, VolumeAloneOrVolumeAndDirectory) {
    EXPECT_TRUE(VolumeMatches("03  ", "0301"));
    EXPECT_TRUE(VolumeMatches("03  ", "0399"));
    EXPECT_FALSE(VolumeMatches("03  ", "0401"));
    EXPECT_TRUE(VolumeMatches("0301", "0301"));
    EXPECT_FALSE(VolumeMatches("0301", "0302"));
    EXPECT_FALSE(VolumeMatches("0301", "03  "));
}
