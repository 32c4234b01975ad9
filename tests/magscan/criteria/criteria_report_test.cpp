/*
 * Checks the text lines of the criteria report: the fixed 72-character title line, the
 * fixed-layout lines for dates, years, database, subset, entries and polygon vertices, the
 * headings and parameter names picked by family string and group flag, and the order of blocks in
 * a whole report. Heading, name and data-kind functions return std::optional and give nullopt for
 * a family or code they do not know. The whole-report cases go through ParsedCriteria, which reads
 * criteria lines against a database name and collects the report lines. The last test pins down
 * when WriteCriteriaLine adds a blank line first.
 */
#include "magscan/criteria/criteria_report.h"

#include <gtest/gtest.h>

#include "tests/magscan/support/parsed_criteria.h"

// The title is padded to 24 characters and the key to 8; the date yyyymmdd prints as yyyy/mm/dd
// with the year right-aligned in four places, so 9990101 gives " 999/01/01".
TEST(CriteriaReport, TitleLineIs72CharactersWithZeroFilledDate) {
    struct Case {
        const char* title;
        const char* key;
        std::int32_t run_date;
        const char* line;
    };
    const Case cases[] = {
        {"A title", "SRCH01", 20260704,
         " A title                   * TALVEN SEARCH *   KEY:SRCH01     2026/07/04"},
        {"A TITLE OF TWENTY-FOUR C", "DEBUGKEY", 19991231,
         " A TITLE OF TWENTY-FOUR C  * TALVEN SEARCH *   KEY:DEBUGKEY   1999/12/31"},
        {"", "K", 9990101, "                           * TALVEN SEARCH *   KEY:K           999/01/01"},
    };
    for (const auto& c : cases) {
        const std::string line = TitleLine(fixed::A(c.title, 24), fixed::A(c.key, 8), c.run_date);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line.size(), 72u);
        // The banner starts at column 27 whatever the title is, even when the title is empty.
        EXPECT_EQ(line.find("* TALVEN SEARCH *"), 27u);
    }
}

// DateLine(0, 99999999) gives "   0/00/00" and "9999/99/99": the year is space-padded, month and
// day are two zero-filled digits, and no value is checked as a real date.
TEST(CriteriaReport, FixedLayoutLines) {
    struct Case {
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {DateLine(0, 99999999), "  INCLUDE SURVEYS ADDED FROM    0/00/00 TO 9999/99/99"},
        {DateLine(19900105, 20261231), "  INCLUDE SURVEYS ADDED FROM 1990/01/05 TO 2026/12/31"},
        {YearLine(0, 9999), "  INCLUDE DATA SURVEYED FROM    0 TO 9999"},
        {YearLine(1985, 1990), "  INCLUDE DATA SURVEYED FROM 1985 TO 1990"},
        {DataBaseLine("Aeromagnetic surveys"), "  DATABASE: Aeromagnetic surveys" + std::string(28, ' ')},
        {SubsetLine("PREV01  "), "  SUBSET OF SEARCH: PREV01  "},
        {SourceEntryLine("0042", "Project Alpha"), "  0042 Project Alpha  "},
        {WordLine("MAGNET"), "  MAGNET      "},
        {KeldIdLine("00420001"), " 00420001"},
        {SurveyIdLine("SURV01"), "  SURV01  "},
        {PolygonVertexLine(45.5f, -170.25f), "   45.500-170.250"},
        {PolygonVertexLine(-90.0f, 360.0f), "  -90.000 360.000"},
        {PolygonVertexLine(0.1f, 0.0f), "    0.100   0.000"},
        {ClosingStarLine(), "  *****************************************"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line, c.expected);
    EXPECT_EQ(DataBaseLine("x").size(), 60u);
}

// The family string is matched exactly: "ARO" and "ar0" give nullopt, while "aro" gives PROJECTS
// and "trk" or "hyd" give SOURCES.
TEST(CriteriaReport, HeadingsByFamilyAndFlag) {
    using Text = std::optional<std::string>;
    struct Case {
        Text heading;
        Text expected;
    };
    const Case cases[] = {
        {SourceHeading(FamilyOf("aro"), GroupFlagOf('+')), " INCLUDE PROJECTS:"},
        {SourceHeading(FamilyOf("aro"), GroupFlagOf('-')), " EXCLUDE PROJECTS:"},
        {SourceHeading(FamilyOf("aro"), GroupFlagOf(' ')), " EXCLUDE PROJECTS:"},
        {SourceHeading(FamilyOf("trk"), GroupFlagOf('+')), " INCLUDE SOURCES:"},
        {SourceHeading(FamilyOf("hyd"), GroupFlagOf('-')), " EXCLUDE SOURCES:"},
        {SourceHeading(FamilyOf("xyz"), GroupFlagOf('+')), std::nullopt},
        {ProjectWordHeading(FamilyOf("trk"), GroupFlagOf('+')), " INCLUDE Project Words in MGD77 Header:"},
        {ProjectWordHeading(FamilyOf("hyd"), GroupFlagOf('-')), " EXCLUDE Project Words in HYD93 Header:"},
        {ProjectWordHeading(FamilyOf("aro"), GroupFlagOf('+')), " INCLUDE Project Words in ARO88 Header:"},
        {ProjectWordHeading(FamilyOf("ar0"), GroupFlagOf('+')), std::nullopt},
        {PlatformWordHeading(FamilyOf("trk"), GroupFlagOf('-')), " EXCLUDE Platform Words in MGD77 Header:"},
        {PlatformWordHeading(FamilyOf("hyd"), GroupFlagOf('+')), " INCLUDE Platform Words in HYD93 Header:"},
        {PlatformWordHeading(FamilyOf("aro"), GroupFlagOf('-')), " EXCLUDE Platform Words in ARO88 Header:"},
        {PlatformWordHeading(FamilyOf("ARO"), GroupFlagOf('+')), std::nullopt},
        {KeldIdHeading(GroupFlagOf('+')), " INCLUDE KELD IDS:"},
        {KeldIdHeading(GroupFlagOf('-')), " EXCLUDE KELD IDS:"},
        {SurveyIdHeading(GroupFlagOf('+')), " INCLUDE SURVEY IDS:"},
        {SurveyIdHeading(GroupFlagOf(' ')), " EXCLUDE SURVEY IDS:"},
        {ParameterHeading(GroupFlagOf('+')), " UNION OF SURVEYED PARAMETERS (BOOLEAN .OR.):"},
        {ParameterHeading(GroupFlagOf('-')), " INTERSECTION OF SURVEYED PARAMETERS (BOOLEAN .AND.):"},
        {DataKindText("ANAL"), " searching for analog data only"},
        {DataKindText("DIGI"), " searching for digital data only"},
        {DataKindText("BOTH"), " searching for analog and digital data"},
        {DataKindText("INCL"), "  searching for all data including data not at KELD"},
        {DataKindText("ONLY"), " searching only for data not at KELD"},
        {DataKindText("anal"), std::nullopt},
        {DataKindText("    "), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.heading, c.expected);
}

// Positions 1 to 12 are probed and only the names present are kept: five for "aro", the same ten
// for "trk" and "hyd", and none for an unknown family.
TEST(CriteriaReport, ParameterNamesByFamily) {
    const std::vector<std::string> aro = {" Total Field Magnetics", " x,y,z components", " d,h,z components",
                                          " Residual Field Magnetics", " Radiometrics"};
    const std::vector<std::string> track = {" bathymetry",
                                            " magnetics",
                                            " gravity",
                                            " single channel seismic reflection",
                                            " cdp seismic reflection",
                                            " side scan sonar",
                                            " seismic refraction",
                                            " multibeam bathymetry",
                                            " digital shot-pt navigation",
                                            " hydrographic features"};
    struct Case {
        const char* family;
        std::vector<std::string> names;
    };
    const Case cases[] = {{"aro", aro}, {"trk", track}, {"hyd", track}, {"xyz", {}}};
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (int position = 1; position <= 12; ++position)
            if (const auto name = ParameterName(FamilyOf(c.family), position)) names.push_back(*name);
        EXPECT_EQ(names, c.names) << c.family;
    }
}

// The database name sets the family, so the same PARA line lists different parameter names for
// "hyd001" and "aro001".
TEST(CriteriaReport, GroupLinesFollowTheFileOrder) {
    struct Case {
        const char* data_base;
        std::vector<std::string> criteria;
        std::vector<std::string> report;
    };
    const Case cases[] = {
        {"hyd001",
         {"+PARA", "111111111111", " END"},
         {"", "  UNION OF SURVEYED PARAMETERS (BOOLEAN .OR.):", "  bathymetry", "  magnetics", "  gravity",
          "  single channel seismic reflection", "  cdp seismic reflection", "  side scan sonar",
          "  seismic refraction", "  multibeam bathymetry", "  digital shot-pt navigation",
          "  hydrographic features", "", "  *****************************************", ""}},
        {"aro001",
         {"+PARA", "111111111111", " END"},
         {"", "  UNION OF SURVEYED PARAMETERS (BOOLEAN .OR.):", "  Total Field Magnetics", "  x,y,z components",
          "  d,h,z components", "  Residual Field Magnetics", "  Radiometrics", "",
          "  *****************************************", ""}},
        {"xyz001",
         {"-SOUR", "0042 Project Alpha", "9999", "+PROJ", "WORD", "999999999999", " END"},
         {"  0042 Project Alpha  ", "  WORD        ", "", "  *****************************************", ""}},
        {"aro001",
         {" SOUR", "9999", " TYPE", "INCL", "+POLY", "99 0", " END"},
         {"", "  EXCLUDE PROJECTS:", "", "   searching for all data including data not at KELD", "",
          "  POLYGON AREA(S):", "", "", "  *****************************************", ""}},
        {"trk001",
         {"-KELD", "00420001", "99999999", "+SURV", "SURV01", "99999999", " DATE", "       0 99999999", " END"},
         {"", "  EXCLUDE KELD IDS:", " 00420001", "", "  INCLUDE SURVEY IDS:", "  SURV01  ", "",
          "  INCLUDE SURVEYS ADDED FROM    0/00/00 TO 9999/99/99", "", "  *****************************************",
          ""}},
    };
    for (const auto& c : cases) {
        const ParsedCriteria parsed(c.criteria, c.data_base);
        ASSERT_FALSE(parsed.failed());
        EXPECT_EQ(parsed.report(), c.report) << c.data_base;
    }
}

// Only an empty_first of exactly 1 writes a blank line first; 0, 2 and -1 do not, and the text is
// written with one leading space.
TEST(CriteriaReport, WriteCriteriaLineWritesAnEmptyLineOnlyForOne) {
    struct Case {
        std::int32_t empty_first;
        std::vector<std::string> lines;
    };
    const Case cases[] = {{1, {"", " TEXT"}}, {0, {" TEXT"}}, {2, {" TEXT"}}, {-1, {" TEXT"}}};
    for (const auto& c : cases) {
        // The "before" line shows that the call appends to the existing lines; it is removed
        // before comparing.
        std::vector<std::string> lines = {"before"};
        WriteCriteriaLine(c.empty_first, "TEXT", lines);
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.lines);
    }
}
