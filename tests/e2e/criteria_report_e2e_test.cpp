// A search whose criteria file uses every group: the criteria report stands at the head of the
// window and of both search lists, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// Every line, the last included, ends with a newline, so {"a", "b"} gives "a\nb\n" and an empty
// list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text.append(line).append("\n");
    return text;
}

// Appends the four bytes lowest first; the unsigned cast keeps the bit pattern of a negative
// value, and 40 goes in as 0x28 0x00 0x00 0x00.
void PutInt32(std::string& bytes, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xff));
}

// A sorted version 4.0 inventory with no survey block: the walk ends where it starts.
std::string EmptyInventory() {
    // Six numbers of four bytes make 24 bytes, and no survey data follows them.
    std::string bytes;
    PutInt32(bytes, 2);         // loceof
    PutInt32(bytes, 2);         // loc1st
    PutInt32(bytes, 0);         // not used
    PutInt32(bytes, 40);        // version
    PutInt32(bytes, 20260101);  // DateSorted
    PutInt32(bytes, 0);
    return bytes;
}

// One element per line of the criteria file. In kReport the "+" groups come out as INCLUDE and the
// "-" groups as EXCLUDE; the 9999 after the SOUR projects and the "99 0" lines after the polygon's
// three vertices do not appear.
const std::vector<std::string> kCriteria = {
    " KEY ", "SRCH01", " TITL", "Survey of the Kara Sea", " DATA", "aro001 Aeromagnetic surveys of the world",
    "+SUBS", "PREV01", " TYPE", "BOTH", "+SOUR", "0042 Project Alpha", "0107 Project Beta", "9999", "-PROJ",
    "GRADIOMETER", "999999999999", "+PLAT", "HELICOPTER", "999999999999", "-KELD", "00420001", "99999999", "+SURV",
    "AB-12", "99999999", "+YEAR", "1985 1999", "+POLY", "70.5, 60", "70.5 80.25", "75", "80.25", "99 0", "99 0",
    "-PARA", "11001", "+DATE", "19900101 20260630", " END"};

// The previous search: one polygon of three vertices and no survey.
const std::vector<std::string> kPreviousResults = {
    "PREVIOUS SEARCH          PREV01    1 111110000000 20260101 BOTH aro001",
    " 70.000  60.000  1  3  1", " 70.000  80.000  1  3  2", " 75.000  80.000  1  3  3", "99999999 99999999",
    " 75.000 70.000  60.000  80.000    0    0 75.000 70.000  60.000  80.000"};

// The date 2026/07/04 in the first line matches TALVEN_RUN_DATE in the command below. The trailing
// blanks on several lines are part of the expected bytes.
const std::vector<std::string> kReport = {
    " Survey of the Kara Sea    * TALVEN SEARCH *   KEY:SRCH01     2026/07/04",
    "",
    "  DATABASE: Aeromagnetic surveys of the world               ",
    "",
    "  SUBSET OF SEARCH: PREV01  ",
    "",
    "  searching for analog and digital data",
    "",
    "  INCLUDE PROJECTS:",
    "  0042 Project Alpha  ",
    "  0107 Project Beta   ",
    "",
    "  EXCLUDE Project Words in ARO88 Header:",
    "  GRADIOMETER ",
    "",
    "  INCLUDE Platform Words in ARO88 Header:",
    "  HELICOPTER  ",
    "",
    "  EXCLUDE KELD IDS:",
    " 00420001",
    "",
    "  INCLUDE SURVEY IDS:",
    "  AB-12   ",
    "",
    "  INCLUDE DATA SURVEYED FROM 1985 TO 1999",
    "",
    "  POLYGON AREA(S):",
    "",
    "   70.500  60.000",
    "   70.500  80.250",
    "   75.000  80.250",
    "",
    "",
    "  INTERSECTION OF SURVEYED PARAMETERS (BOOLEAN .AND.):",
    "  Total Field Magnetics",
    "  x,y,z components",
    "  Radiometrics",
    "",
    "  INCLUDE SURVEYS ADDED FROM 1990/01/01 TO 2026/06/30",
    "",
    "  *****************************************",
    "",
};

}  // namespace

TEST(CriteriaReportEndToEnd, ReportHeadsTheWindowAndBothLists) {
    test_support::TempFolder folder;
    folder.write("inv/aro001.inv", EmptyInventory());
    // The codes file lists none of the projects the criteria name.
    folder.write("inv/aro001.cod", "ZZZZ Unlisted project\n");
    folder.write("work/SRCH01.cri", Joined(kCriteria));
    // PREV01 is the search that the SUBS group of SRCH01 names.
    folder.write("work/PREV01.mgn", Joined(kPreviousResults));
    folder.write("config/talven/talven_.ini", "[General]\nVERSION=4.1\n");

    // TALVEN_MACHINE is removed and the date, the config home and TALVEN_ANSWERS are fixed, so the
    // run does not depend on the caller's environment. Standard input from /dev/null leaves
    // nothing to answer a prompt.
    const std::string command = "cd " + folder.at("") + " && env -u TALVEN_MACHINE TALVEN_RUN_DATE=20260704 " +
                                "XDG_CONFIG_HOME=" + folder.at("") + "config TALVEN_ANSWERS= " + TALVEN_BIN_DIR +
                                "/magscan aro001 SRCH01 " + folder.at("") + "inv " + folder.at("") +
                                "work >window.txt 2>boxes.txt </dev/null";
    // std::system gives 0 only when the shell ran and the command exited with status 0.
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::string report = Joined(kReport);
    const std::string window = folder.read("window.txt");
    // Only the first report.size() bytes are compared, so whatever follows the report is not
    // checked; on a failure the message boxes are printed.
    EXPECT_EQ(window.substr(0, report.size()), report) << "boxes: " << folder.read("boxes.txt");
    // Both lists are written in the search's own folder under work/.
    for (const char* list : {"work/SRCH01/SRCH01.lsl", "work/SRCH01/SRCH01.lss"}) {
        const std::string text = folder.read(list);
        EXPECT_EQ(text.substr(0, report.size()), report) << list;
    }
}
