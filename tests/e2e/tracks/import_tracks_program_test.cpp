// import_tracks as users run it, and a search on what it imported.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/program_runner.h"

namespace {

using test_support::read_file;
using test_support::TempFolder;

const std::string kCruises = std::string(TALVEN_SHARED_DATA) + "/mgd77t/";

// The line of `keld` in a text, empty when there is none.
std::string LineOf(const std::string& text, const std::string& keld) {
    const std::size_t at = text.find("\n" + keld);
    if (at == std::string::npos) return {};
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// Expected values from tests/tools/mgd77t_expected.py, which measures the polygon's mileages
// from the raw files with the search's rule: EW9704 crosses it for 494 nautical miles, all with
// bathymetry, 459 of them with gravity and none with magnetics, between records 5571 and 8471;
// 78123006 lies in the Pacific, far from it.
TEST(ImportTracksProgram, ShippedCruisesThenASearchAroundAStretchOfOne) {
    TempFolder folder;
    folder.make_folder("inv");
    folder.make_folder("work");
    const auto imported = e2e::Run(folder, "import_tracks",
                                   {"--format", "mgd77t", "inv", "trk001", kCruises + "ew9704.m77t.xz",
                                    kCruises + "78123006.m77t.xz"});
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.errors, "");
    EXPECT_EQ(imported.window,
              "wrote inv/trk001.inv (surveys: 2, points: 92593, rows: 92593, records: 92778) and inv/trk001.cod\n"
              "wrote inv/trk001.gpkg (every record)\n");

    folder.write("work/STRETCH.cri",
                 " KEY\nSTRETCH\n DATA\ntrk001 Imported cruises\n+POLY\n"
                 "20 -65\n26 -65\n26 -60\n23 -57\n20 -57\n99 0\n99 0\n END\n");
    const auto search = e2e::Run(folder, "magscan", {"trk001", "STRETCH", "inv", "work"});
    EXPECT_EQ(read_file(folder / "work/STRETCH/SEARCH.FIN").substr(0, 6), "END   ");
    const std::string list = read_file(folder / "work/STRETCH/STRETCH.lsl");
    EXPECT_EQ(LineOf(list, "IMPT0001"), "IMPT0001 EW9704        494      494        0      459        0       0      4666");
    EXPECT_EQ(LineOf(list, "IMPT0002"), "");
    const std::string results = read_file(folder / "work/STRETCH.mgn");
    EXPECT_EQ(LineOf(results, "IMPT0001").substr(0, 80),
              "IMPT0001 EW9704        2  47880   5571   8471 9999 00000000000000000000 ew9704  ");
    EXPECT_EQ(LineOf(results, "IMPT0002"), "");
}

TEST(ImportTracksProgram, DelimitedTextWithBadRowsSkipped) {
    TempFolder folder;
    folder.make_folder("inv");
    folder.write("lines.tsv", "FLIGHT\tLINE\tY\tX\tTMI\n"
                              "F1\t10\t60.0\t5.0\t51000\n"
                              "F1\t10\t60.1\tfive\t51001\n"
                              "F1\t10\t60.2\t5.0\t51002\n");
    const std::vector<std::string> args = {"--format", "csv", "--survey", "FLIGHT", "--line", "LINE", "--lat", "Y",
                                           "--lon", "X", "--component", "1=TMI", "inv", "aro1", "lines.tsv"};
    const auto stopped = e2e::Run(folder, "import_tracks", args);
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.errors, "import_tracks: lines.tsv:3: longitude 'five' is not a number\n");
    // An import that fails leaves no store, whole or in part.
    EXPECT_FALSE(folder.exists("inv/aro1  .gpkg"));
    EXPECT_FALSE(folder.exists("inv/aro1  .gpkg.part"));

    std::vector<std::string> skipping = args;
    skipping.insert(skipping.begin(), "--skip-bad");
    const auto skipped = e2e::Run(folder, "import_tracks", skipping);
    EXPECT_EQ(skipped.status, 0);
    EXPECT_EQ(skipped.errors, "skipped lines.tsv:3: longitude 'five' is not a number\n");
    EXPECT_EQ(skipped.window,
              "wrote inv/aro1  .inv (surveys: 1, points: 2, rows: 2, records: 95) and inv/aro1  .cod\n"
              "wrote inv/aro1  .gpkg (every record)\n"
              "skipped 1 bad rows\n");

    // Quiet: the notes go, the summary and the errors stay; no progress where standard error is a file.
    skipping.insert(skipping.begin(), "--quiet");
    const auto quiet = e2e::Run(folder, "import_tracks", skipping);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.errors, "");
    EXPECT_EQ(quiet.window, skipped.window);
}

// On a terminal (a pseudo-terminal made by script(1)) standard error shows the progress of both
// passes, ending in one "100 - done."; with --quiet it shows nothing.
TEST(ImportTracksProgram, ProgressOnlyOnATerminal) {
    if (std::system("script --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) for a pseudo-terminal";
    TempFolder folder;
    folder.make_folder("inv");
    const std::string import = e2e::Quoted(std::string(TALVEN_BIN_DIR) + "/import_tracks") +
                               " --format mgd77t inv trk001 " + e2e::Quoted(kCruises + "ew9704.m77t.xz") + " >/dev/null";
    for (const std::string quiet : {"", " -q"}) {
        const std::string command = "cd " + e2e::Quoted(folder.path()) + " && script -qec " +
                                    e2e::Quoted(import + quiet) + " /dev/null > terminal.txt";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string shown = read_file(folder / "terminal.txt");
        if (quiet.empty())
            EXPECT_NE(shown.find("0...10...20...30...40...50...60...70...80...90...100 - done.\r\n"), std::string::npos)
                << shown;
        else
            EXPECT_EQ(shown, "");
    }
}

// Standard input as "-", a file without a survey column named by --survey-name, a row without a
// position counted, and a bad row named as standard input's.
TEST(ImportTracksProgram, StandardInputAndSurveyName) {
    TempFolder folder;
    folder.make_folder("inv");
    const std::vector<std::string> args = {"--format", "csv", "--survey-name", "PIPED", "--lat", "Y", "--lon", "X",
                                           "inv", "aro1", "-"};
    e2e::RunInput input;
    input.typed = "Y,X\n60.0,5.0\n,\n60.1,5.0\n";
    const auto piped = e2e::Run(folder, "import_tracks", args, input);
    EXPECT_EQ(piped.status, 0) << piped.errors;
    EXPECT_EQ(piped.window, "wrote inv/aro1  .inv (surveys: 1, points: 2, rows: 3, records: 95) and inv/aro1  .cod\n"
                            "wrote inv/aro1  .gpkg (every record)\n"
                            "1 rows without a position: records, but no track points\n");
    EXPECT_NE(read_file(folder / "inv/aro1  .inv").find("PIPED   "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "inv/.import_tracks-stdin"));

    input.typed = "Y,X\n60.0,five\n";
    const auto bad = e2e::Run(folder, "import_tracks", args, input);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.errors, "import_tracks: stdin:2: longitude 'five' is not a number\n");
}

TEST(ImportTracksProgram, HelpAndUnusableCommandLines) {
    TempFolder folder;
    const auto help = e2e::Run(folder, "import_tracks", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.window.rfind("Usage: import_tracks --format mgd77t", 0), 0u);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"inv", "trk001", "a.m77t"}, "--format mgd77t or --format csv is needed"},
        {{"--format", "shp", "inv", "trk001", "a"}, "--format takes mgd77t or csv, not 'shp'"},
        {{"--format", "csv", "--component", "7=MAG", "inv", "aro1", "a"},
         "--component takes N=COLUMN with N from 1 to 5, not '7=MAG'"},
        {{"--format", "csv", "--added", "2026-01-15", "inv", "aro1", "a"}, "--added needs a date YYYYMMDD, not '2026-01-15'"},
        {{"--format", "mgd77t", "inv", "trk001"}, "expected FOLDER, DATABASE and at least one FILE"},
    };
    for (const auto& c : cases) {
        const auto outcome = e2e::Run(folder, "import_tracks", c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.errors, "import_tracks: " + c.message + "\nTry 'import_tracks --help'.\n");
    }
}

}  // namespace
