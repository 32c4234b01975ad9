// The command-line convention of every program the suite installs (docs/README.md): the usage,
// the version line, an unknown option and a missing argument, with their streams and exit status.
// A program added to the installed programs fails here until it has its row.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "talven/version.h"
#include "tests/e2e/program_runner.h"

namespace {

using test_support::TempFolder;

struct MissingArgument {
    std::vector<std::string> args;
    std::string message;  // the first line on standard error, after "PROGRAM: "
};

struct ProgramRow {
    std::string program;
    // Command lines that lack an argument or an option's value. magscan has none here: its
    // missing arguments end a search with an error in the finish file, as its caller expects
    // (magscan_errors_test.cpp).
    std::vector<MissingArgument> missing;
};

const std::vector<ProgramRow>& Rows() {
    static const std::vector<ProgramRow> rows = {
        {"magscan", {}},
        {"talvun", {{{"--log"}, "option '--log' needs a file"}}},
        {"inventory_builder",
         {{{}, "expected INPUT, FOLDER and DATABASE"}, {{"in.txt", "inv", "aro001", "--order"}, "--order needs a value"}}},
        {"area_builder", {{{"areas.txt", "inv"}, "expected INPUT, FOLDER and DATABASE"}}},
        {"import_tracks",
         {{{"--format", "mgd77t", "inv"}, "expected FOLDER, DATABASE and at least one FILE"},
          {{"inv", "trk001", "a.m77t", "--format"}, "--format needs a value"}}},
        {"criteria_from_vector", {{{}, "expected VECTOR_FILE"}, {{"area.geojson", "--layer"}, "--layer needs a value"}}},
        {"results_to_vector", {{{"a.mgn", "a.inv"}, "expected RESULTS.mgn INVENTORY.inv OUTPUT"}}},
        {"search_map",
         {{{"a.mgn", "a.inv", "a.cri"}, "expected RESULTS.mgn INVENTORY.inv CRITERIA.cri OUTPUT"},
          {{"a.mgn", "a.inv", "a.cri", "a.png", "--width"}, "--width needs a value"}}},
        {"extract_data",
         {{{"a.mgn", "a.gpkg"}, "expected RESULTS.mgn STORE.gpkg OUTPUT"},
          {{"a.mgn", "a.gpkg", "x.csv", "--format"}, "--format needs a value"}}},
        {"talven", {{{}, "a command is needed: search or serve"}, {{"find"}, "unknown command find"}}},
    };
    return rows;
}

std::vector<std::string> InstalledPrograms() {
    std::vector<std::string> programs;
    std::istringstream list(TALVEN_PROGRAMS);
    for (std::string program; std::getline(list, program, ',');)
        if (!program.empty()) programs.push_back(program);
    return programs;
}

const ProgramRow* RowOf(const std::string& program) {
    for (const ProgramRow& row : Rows())
        if (row.program == program) return &row;
    return nullptr;
}

bool IsEmpty(const TempFolder& folder) { return std::filesystem::is_empty(folder.path()); }

void ExpectUsageError(const std::string& program, const std::vector<std::string>& args, const std::string& what) {
    TempFolder folder;
    const e2e::Outcome run = e2e::Run(folder, program, args);
    EXPECT_EQ(run.status, 2) << program << ' ' << testing::PrintToString(args);
    EXPECT_EQ(run.window, "") << program;
    EXPECT_EQ(run.errors, program + ": " + what + "\nTry '" + program + " --help'.\n");
    // No file is left behind: magscan writes no finish file for a command line it refuses.
    EXPECT_TRUE(IsEmpty(folder)) << program << ' ' << testing::PrintToString(args);
}

TEST(CommandLineConvention, EveryInstalledProgramHasItsRow) {
    const std::vector<std::string> programs = InstalledPrograms();
    ASSERT_FALSE(programs.empty());
    for (const std::string& program : programs) EXPECT_NE(RowOf(program), nullptr) << program << " has no row";
}

TEST(CommandLineConvention, HelpVersionUnknownOptionAndMissingArgument) {
    for (const std::string& program : InstalledPrograms()) {
        const ProgramRow* row = RowOf(program);
        if (!row) continue;
        SCOPED_TRACE(program);
        TempFolder folder;
        const e2e::Outcome help = e2e::Run(folder, program, {"--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.window.rfind("Usage: " + program + " ", 0), 0u) << help.window;
        EXPECT_EQ(help.errors, "");
        const e2e::Outcome short_help = e2e::Run(folder, program, {"-h"});
        EXPECT_EQ(short_help.status, 0);
        EXPECT_EQ(short_help.window, help.window);
        EXPECT_EQ(short_help.errors, "");

        const e2e::Outcome version = e2e::Run(folder, program, {"--version"});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.window, program + " (TALVEN) " + talven::kVersion + "\n");
        EXPECT_EQ(version.errors, "");
        EXPECT_TRUE(IsEmpty(folder));

        // An unknown option among plain arguments, long and short, as a mistyped option comes.
        for (const std::string option : {"--bogus", "-V"})
            ExpectUsageError(program, {option, "a", "b", "c", "d"}, "unknown option " + option);
        for (const MissingArgument& missing : row->missing) ExpectUsageError(program, missing.args, missing.message);
    }
}

// -q and --quiet are taken by every program; where nothing else is wrong they change no output.
TEST(CommandLineConvention, QuietIsTakenEverywhere) {
    for (const std::string& program : InstalledPrograms()) {
        SCOPED_TRACE(program);
        TempFolder folder;
        for (const std::string quiet : {"-q", "--quiet"}) {
            const e2e::Outcome version = e2e::Run(folder, program, {quiet, "--version"});
            EXPECT_EQ(version.status, 0);
            EXPECT_EQ(version.window, program + " (TALVEN) " + talven::kVersion + "\n");
            const e2e::Outcome refused = e2e::Run(folder, program, {quiet, "--bogus"});
            EXPECT_EQ(refused.status, 2);
            EXPECT_EQ(refused.errors, program + ": unknown option --bogus\nTry '" + program + " --help'.\n");
        }
    }
}

}  // namespace
