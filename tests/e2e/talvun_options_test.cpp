// The uninstaller's options: help and version, the dry run, the change log, and the places a run
// that finds no settings file has looked in.
#include <gtest/gtest.h>

#include <regex>

#include "talven/version.h"
#include "tests/e2e/talvun_scenario.h"

namespace {

using talvun_scenario::LinesOf;
using talvun_scenario::Machine;
using talvun_scenario::RunResult;

// The all-users group, with a final backslash so file names can be appended.
const std::string kGroup = "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\TALVEN\\";
// The uninstall entry's full key path.
const std::string kEntry = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN";

// A machine-wide installation: coastlines, the software folder, a network inventory, the group,
// one grid type and the uninstall entry.
void LayOutInstallation(const Machine& machine) {
    machine.File(
        "C:\\WINDOWS\\talven_.ini",
        "[General]\r\nVERSION=4.0\r\n[Path]\r\nCOAST=C:\\TALVEN\\COAST\\\r\nTRKVEN=\\\\server\\share\\DATA\\\r\n"
        "SOFTWARE=C:\\TALVEN\\\r\nGROUP=" +
            kGroup + "\r\n");
    machine.File("C:\\TALVEN\\COAST\\world.b00", "x");
    machine.File("C:\\TALVEN\\Talven.exe", "x");
    machine.File("\\\\server\\share\\DATA\\trkven.inv", "x");
    machine.File(kGroup + "TALVEN Search.lnk", "x");
    machine.RegistryText("Windows Registry Editor Version 5.00\n\n[" + kEntry +
                         "]\n\"DisplayName\"=\"TALVEN\"\n\n"
                         "[HKEY_CLASSES_ROOT\\.g98]\n@=\"TALVEN_Grid_Converter\"\n");
}

// The window's lines for a full removal with the network question answered Yes; the software
// folder is reported non-empty.
const std::vector<std::string> kShown = {
    "UNINSTALLED: TALVEN Coastlines",
    "UNINSTALLED: Ship Track Geophysics Inventory",
    "UNINSTALLED: TALVEN Software",
    "TALVEN Program Group Removed",
    "TALVEN Software Folder Not Removed (non-empty)",
    "TALVEN Initialization File Removed",
    "Uninstall Complete! All accessable TALVEN Installed files have been removed.",
};

// --help and --version print to stdout and exit 0, an unknown option exits 2 with a hint on
// stderr, and none of the three changes the settings file or the registry.
TEST(TalvunOptions, HelpAndVersionPrintAndEndWithoutTheWindow) {
    Machine machine;
    LayOutInstallation(machine);
    const std::string settings = machine.Read("C:\\WINDOWS\\talven_.ini");
    const std::string registry = machine.RegistryFile();
    // UNINSTALL is offered as an answer, yet the unchanged files at the end show the window never
    // ran.
    RunResult run = machine.Program({"--help"}, "UNINSTALL");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.rfind("Usage: talvun [OPTION]...\n", 0), 0u) << run.out;
    for (const char* text : {"--dry-run", "--log FILE", "--help", "--version", "TALVEN_ANSWERS"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    // The Windows program works on the computer itself: no variable chooses its machine.
    EXPECT_EQ(run.out.find("TALVEN_MACHINE") == std::string::npos, e2e::WindowsBuildOf("talvun").has_value());
    EXPECT_EQ(run.err, "");
    run = machine.Program({"--version"}, "UNINSTALL");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, std::string("talvun (TALVEN) ") + talven::kVersion + "\n");
    EXPECT_EQ(run.err, "");
    // A real-sounding option that does not exist is still refused.
    run = machine.Program({"--uninstall"}, "UNINSTALL");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "talvun: unknown option --uninstall\nTry 'talvun --help'.\n");
    EXPECT_EQ(machine.Read("C:\\WINDOWS\\talven_.ini"), settings);
    EXPECT_EQ(machine.RegistryFile(), registry);
}

// Answering YES, a dry run prints the planned changes in order, then the window's lines, then a
// summary and the net changes, and changes nothing.
TEST(TalvunOptions, DryRunPrintsTheChangesThenWhatTheWindowWouldShow) {
    Machine machine;
    LayOutInstallation(machine);
    const RunResult run = machine.Program({"--dry-run"}, "YES");
    EXPECT_EQ(run.exit_code, 0);
    // The settings file is written first and deleted last, so the net changes show it only as
    // gone.
    std::vector<std::string> expected = {
        "write file C:\\WINDOWS\\talven_.ini",
        "delete file C:\\TALVEN\\COAST\\world.b00",
        "delete file \\\\server\\share\\DATA\\trkven.inv",
        "delete file C:\\TALVEN\\Talven.exe",
        "delete file " + kGroup + "TALVEN Search.lnk",
        "remove folder " + kGroup,
        "delete key HKEY_CLASSES_ROOT\\.g98",
        "delete key " + kEntry,
        "delete file C:\\WINDOWS\\talven_.ini",
    };
    expected.insert(expected.end(), kShown.begin(), kShown.end());
    // The nine planned lines above count out to 5 file deletions, 1 folder removal, 1 file write
    // and 2 key deletions, which makes 9.
    const std::vector<std::string> summary = {
        "summary: 9 changes (5 delete file, 1 remove folder, 1 write file, 2 delete key)",
        "net change: gone file \\\\server\\share\\DATA\\trkven.inv",
        "net change: gone file " + kGroup + "TALVEN Search.lnk",
        "net change: gone folder " + kGroup,
        "net change: gone file C:\\TALVEN\\COAST\\world.b00",
        "net change: gone file C:\\TALVEN\\Talven.exe",
        "net change: gone file C:\\WINDOWS\\talven_.ini",
        "net change: gone key HKEY_CLASSES_ROOT\\.g98",
        "net change: gone key " + kEntry,
    };
    expected.insert(expected.end(), summary.begin(), summary.end());
    EXPECT_EQ(run.OutLines(), expected);
    EXPECT_NE(run.err.find("[Warning] Ship Track Geophysics Inventory files found on your Windows Network."),
              std::string::npos)
        << run.err;
    // The window's title never appears, so no window was shown.
    EXPECT_EQ(run.err.find("[TALVEN Uninstall]"), std::string::npos) << "no window: " << run.err;
    // Answers are echoed only with --verbose, as the second run shows.
    EXPECT_EQ(run.err.find("talvun: answer"), std::string::npos) << run.err;
    const RunResult verbose = machine.Program({"--dry-run", "--verbose"}, "YES");
    EXPECT_NE(verbose.err.find("talvun: answer Yes to \"Ship Track Geophysics Inventory files found on your Windows "
                               "Network. Do you wish to delete these Network files?\"\n"),
              std::string::npos)
        << verbose.err;
    // The network copy and the settings file both survive the dry run.
    EXPECT_TRUE(machine.Exists("\\\\server\\share\\DATA\\trkven.inv"));
    EXPECT_TRUE(machine.Exists("C:\\WINDOWS\\talven_.ini"));
}

// Here the answers are UNINSTALL and then YES to the network question.
TEST(TalvunOptions, LogAppendsEveryChangeOfTheRunWithItsResult) {
    LinuxOnly("a Windows log names the computer, not a machine folder");
    Machine machine;
    LayOutInstallation(machine);
    // The log lies outside the machine folder.
    const std::string log = machine.outside() + "/changes.log";
    { std::ofstream(log) << "an earlier line\n"; }
    const RunResult run = machine.Program({"--log", log}, "UNINSTALL,YES");
    EXPECT_EQ(run.OutLines(), kShown);
    const std::vector<std::string> lines = LinesOf(talvun_scenario::ReadWhole(log));
    // 13 lines are 1 earlier line, 1 header and 11 entries.
    ASSERT_EQ(lines.size(), 13u) << talvun_scenario::ReadWhole(log);
    EXPECT_EQ(lines[0], "an earlier line");
    // The root is escaped by putting a backslash before every regex special character, so a path
    // holding a dot or bracket matches only itself.
    EXPECT_TRUE(std::regex_match(
        lines[1], std::regex("run of \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d, machine " +
                             std::regex_replace(machine.root(), std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") +
                             ", settings file C:\\\\WINDOWS\\\\talven_\\.ini")))
        << lines[1];
    // The answer is logged just before the network deletion it allows, and the failed removal of
    // the software folder is logged with its reason.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
              (std::vector<std::string>{
                  "write file C:\\WINDOWS\\talven_.ini: ok",
                  "delete file C:\\TALVEN\\COAST\\world.b00: ok",
                  "answer Yes to \"Ship Track Geophysics Inventory files found on your Windows Network. Do you wish "
                  "to delete these Network files?\"",
                  "delete file \\\\server\\share\\DATA\\trkven.inv: ok",
                  "delete file C:\\TALVEN\\Talven.exe: ok",
                  "delete file " + kGroup + "TALVEN Search.lnk: ok",
                  "remove folder " + kGroup + ": ok",
                  "remove folder C:\\TALVEN\\: failed (not empty)",
                  "delete key HKEY_CLASSES_ROOT\\.g98: ok",
                  "delete key " + kEntry + ": ok",
                  "delete file C:\\WINDOWS\\talven_.ini: ok",
              }));
    EXPECT_FALSE(machine.Exists("\\\\server\\share\\DATA\\trkven.inv"));
}

// With --unattended the network copy is kept unless --remove-network-copies is given; exit 0 means
// done, and 3 means nothing is installed, for the dry run as well.
TEST(TalvunOptions, UnattendedRemovalAnswersForItselfAndTellsByItsStatus) {
    Machine machine;
    LayOutInstallation(machine);
    RunResult run = machine.Program({"--unattended"}, "");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> kept_network = kShown;
    // Index 1 is the inventory's line; the last line changes to the non-network wording.
    kept_network[1] = "No Uninstall (Network): Ship Track Geophysics Inventory";
    kept_network.back() = "Uninstall Complete! All accessable non-Network TALVEN Installed files have been removed.";
    EXPECT_EQ(run.OutLines(), kept_network);
    EXPECT_NE(run.err.find("[Warning] Ship Track Geophysics Inventory files found on your Windows Network."),
              std::string::npos) << run.err;
    EXPECT_TRUE(machine.Exists("\\\\server\\share\\DATA\\trkven.inv"));
    EXPECT_FALSE(machine.Exists("C:\\WINDOWS\\talven_.ini"));
    // Nothing installed any more: 3, for the dry run too.
    run = machine.Program({"--unattended"}, "");
    EXPECT_EQ(run.exit_code, 3);
    run = machine.Program({"--dry-run"}, "");
    EXPECT_EQ(run.exit_code, 3);

    // A second machine, because the first has already been uninstalled.
    Machine other;
    LayOutInstallation(other);
    run = other.Program({"--unattended", "--remove-network-copies"}, "");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.OutLines(), kShown);
    EXPECT_FALSE(other.Exists("\\\\server\\share\\DATA\\trkven.inv"));
}

// When something is left, the run exits 1 and names each unfinished item on stderr, prefixed
// "talvun: not done: ".
TEST(TalvunOptions, UnattendedRemovalThatLeavesAFolderNamesItAndEndsWithOne) {
    Machine machine;
    machine.File("C:\\WINDOWS\\talven_.ini", "[General]\r\nVERSION=4.0\r\n[Path]\r\nSOFTWARE=C:\\Program Files\\Other\\\r\n");
    machine.File("C:\\Program Files\\Other\\tool.exe", "theirs");
    const RunResult run = machine.Program({"--unattended"}, "");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("talvun: not done: No Uninstall (Not a TALVEN Folder): TALVEN Software\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("talvun: not done: TALVEN Initialization File Kept (folders not cleaned)\n"),
              std::string::npos) << run.err;
    EXPECT_EQ(machine.Read("C:\\Program Files\\Other\\tool.exe"), "theirs");
}

// The migration of an old release writes settings and keys that the same run deletes again: the
// list leaves them out unless every step is asked for, and the net change shows what is left.
TEST(TalvunOptions, DryRunFoldsAwayWhatTheSameRunUndoes) {
    // The old paths sit under HKEY_CURRENT_USER in the machine's registry file.
    LinuxOnly("the old release's settings live in HKEY_CURRENT_USER of the machine's registry file");
    Machine machine;
    machine.File("C:\\WINDOWS\\talven_.ini", "[General]\r\nVERSION=2.0\r\n");
    machine.File("C:\\TALVEN\\COAST\\world.b00", "x");
    machine.RegistryText("Windows Registry Editor Version 5.00\n\n"
                         "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\TALVEN\\GRDVEN01]\n\n"
                         "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\TALVEN\\Path]\n"
                         "\"COAST\"=\"C:\\\\TALVEN\\\\COAST\\\\\"\n");
    // The same machine is dry-run twice; neither run changes anything, so both start from the same
    // state.
    const RunResult folded = machine.Program({"--dry-run"}, "");
    const RunResult every = machine.Program({"--dry-run", "--verbose"}, "");
    // Counts the output lines starting with start; each bool adds 0 or 1.
    const auto count = [](const RunResult& run, const std::string& start) {
        int n = 0;
        for (const std::string& line : run.OutLines()) n += line.starts_with(start);
        return n;
    };
    // The early grid key is repaired with four values in the old tree, which then goes.
    EXPECT_GE(count(every, "write value HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\TALVEN"), 4)
        << every.out;
    // Without --verbose the writes the same run undoes are left out, while the deletion of the old
    // tree shows once.
    EXPECT_EQ(count(folded, "write value "), 0) << folded.out;
    EXPECT_EQ(count(folded, "delete key HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\TALVEN"), 1)
        << folded.out;
    // No net change is a new item, since everything written is deleted again.
    EXPECT_EQ(count(folded, "net change: new "), 0) << folded.out;
    EXPECT_EQ(count(folded, "net change: gone key HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\TALVEN"), 1)
        << folded.out;
    EXPECT_EQ(count(folded, "net change: gone file C:\\TALVEN\\COAST\\world.b00"), 1) << folded.out;
    EXPECT_EQ(count(folded, "summary: "), 1);
}

// With no settings file, stdout is empty, stderr names each place looked in, and an error follows.
TEST(TalvunOptions, MissingSettingsFileNamesThePlacesLookedIn) {
    LinuxOnly("the places are named by the machine folder's Linux paths");
    Machine machine;
    // With a D drive present, the places checked below include D's TALVEN folder.
    machine.Folder("D:\\Data");
    const RunResult run = machine.Run("UNINSTALL");
    EXPECT_EQ(run.out, "");
    for (const std::string& place : {machine.outside() + "/talven_.ini", machine.root() + "/C/WINDOWS/talven_.ini",
                                     machine.root() + "/D/TALVEN/talven_.ini"})
        EXPECT_NE(run.err.find("talvun: looked for the settings file at " + place + "\n"), std::string::npos)
            << place << "\n"
            << run.err;
    EXPECT_NE(run.err.find("[Error] Settings Cannot Open TALVEN Initialization File TALVEN Not Currently Installed\n"),
              std::string::npos)
        << run.err;
}

}  // namespace
