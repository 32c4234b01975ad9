// Scenarios of the uninstaller's window, run sequence and installation discovery, run on
// emulated machines.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>

#include "tests/e2e/talvun_scenario.h"

namespace {

using talvun_scenario::Machine;
using talvun_scenario::kComplete;
using talvun_scenario::kIncomplete;
using talvun_scenario::RunResult;
using platform::RegistryRoot;

const std::string kUninstallEntry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN";
// The same entry under both roots, so a test can see which one a run deletes.
const std::string kBothUninstallEntries =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_CURRENT_USER\\" + kUninstallEntry + "]\n\"DisplayName\"=\"TALVEN\"\n\n"
    "[HKEY_LOCAL_MACHINE\\" + kUninstallEntry + "]\n\"DisplayName\"=\"TALVEN\"\n";

// Shown when no settings file is accepted.
const std::string kSettingsError =
    "[Error] Settings Cannot Open TALVEN Initialization File TALVEN Not Currently Installed";
// The question the window asks when Exit is pressed before a run has completed.
const std::string kCloseQuestion = "[Confirm] Are you sure you want to Exit TALVEN Uninstall?";

// A settings file holding one grid data base, so that an accepted file shows in the list.
std::string Settings(const std::string& version = "3.1") {
    // The lines end in CRLF. One lake grid base gives the single component line of kRunLines.
    return "[General]\r\nVERSION=" + version + "\r\n[Database]\r\nGRDILB=Inland Lakes\r\n";
}

// The list of a completed run with the settings above whose file was removed.
const std::vector<std::string> kRunLines = {
    "UNINSTALLED: Inland Lakes Bathymetry Grids",
    "Unable to remove TALVEN Program Group",
    "TALVEN Software Folder Not Removed (non-empty)",
    "TALVEN Initialization File Removed",
    kComplete,
};

// Binary mode keeps CR bytes, so contents compare exactly; a missing file reads as "".
std::string ReadNative(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads the registry anew on each call, so the result reflects the state after a run.
bool HasKey(const Machine& machine, RegistryRoot root, const std::string& key) {
    return machine.Registry().key_exists(root, key);
}

// Each UNINSTALL hits the settings error, and the button stays enabled. EXIT with NO keeps the
// window open, and EXIT with YES closes it. The current-user uninstall entry is deleted even
// without a settings file; the machine entry stays.
TEST(TalvunRun, WithoutSettingsFileReportsSettingsErrorAndKeepsTheButton) {
    Machine machine;
    machine.RegistryText(kBothUninstallEntries);
    const RunResult run = machine.Run("UNINSTALL,UNINSTALL,EXIT,NO,EXIT,YES");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.ErrCount(kSettingsError + "\n"), 2) << run.err;
    EXPECT_EQ(run.ErrCount(kCloseQuestion), 2) << run.err;
    EXPECT_EQ(run.ErrCount("disabled"), 0) << run.err;
    EXPECT_FALSE(HasKey(machine, RegistryRoot::CurrentUser, kUninstallEntry));
    EXPECT_TRUE(HasKey(machine, RegistryRoot::LocalMachine, kUninstallEntry));
}

// Empty answers: the window shows its title, texts and buttons, then closes. No registry file is
// created.
TEST(TalvunRun, WindowShowsItsTextsOnStandardError) {
    Machine machine;
    const RunResult run = machine.Run("");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "[TALVEN Uninstall]\nTALVEN Uninstall\nMerwick\nWelcome to TALVEN Uninstall Program\n"
              "Close any TALVEN Applications before beginning Uninstall. Uninstall will remove all TALVEN Components "
              "found on your Computer.  You may also uninstall components installed on your Network.  Note that "
              "TALVEN data files and Search files will not be deleted. \n<Uninstall> <Exit Uninstall> \n");
    EXPECT_FALSE(machine.HasRegistryFile());
}

TEST(TalvunRun, ClosingAsksUntilARunCompletesAndAnUnansweredQuestionMeansNo) {
    Machine machine;
    // With no answer left, the close question counts as NO, and the run still ends with code 0.
    RunResult run = machine.Run("EXIT");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.ErrCount(kCloseQuestion), 1);

    machine.File("C:\\WINDOWS\\talven_.ini", Settings());
    // The second UNINSTALL comes after completion and is ignored as disabled. EXIT then closes
    // without asking, so the final UNINSTALL is never read.
    run = machine.Run("UNINSTALL,UNINSTALL,EXIT,UNINSTALL");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.OutLines(), kRunLines);
    EXPECT_EQ(run.ErrCount(kCloseQuestion), 0) << run.err;
    EXPECT_EQ(run.ErrCount("<Uninstall> is disabled: UNINSTALL ignored"), 1) << run.err;
}

// Keys are matched by case: lower-case "software" and "grdilb" give no line. TRKVEN under
// [Database] gives none either. GRDWD2 and GRDCEM give their full names, in file order. A GROUP
// naming a missing folder gives the failing group line.
TEST(TalvunRun, CompletedRunListsDatabasesInFileOrderAndSkipsOtherKeys) {
    Machine machine;
    machine.File("C:\\TALVEN\\talven_.ini",
                 "[General]\nVERSION=3.1\n"
                 "[Path]\nGROUP=C:\\Documents and Settings\\ann\\Start Menu\\Programs\\Missing\\\n"
                 "SETUPCD=E:\\\nsoftware=C:\\TALVEN\\\n"
                 "[Database]\nGRDWD2=World\nTRKVEN=Tracks\ngrdilb=lower case\nGRDCEM=Coastal\n");
    // An empty subfolder of the software folder is not removed.
    machine.Folder("C:\\TALVEN\\Empty");
    const RunResult run = machine.Run("UNINSTALL");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.OutLines(), (std::vector<std::string>{
                                  "UNINSTALLED: WRLD2 Global Elevation Grids",
                                  "UNINSTALLED: US Coastal Elevation Model Grids",
                                  "Unable to remove TALVEN Program Group",
                                  "TALVEN Software Folder Not Removed (non-empty)",
                                  "TALVEN Initialization File Removed",
                                  kComplete,
                              }));
    EXPECT_FALSE(machine.Exists("C:\\TALVEN\\talven_.ini"));
    EXPECT_TRUE(machine.Exists("C:\\TALVEN\\Empty"));
}

// Runs once with the folder empty, which deletes it, and once holding a user file, which keeps it.
TEST(TalvunRun, SoftwareFolderIsRemovedOnlyWhenEmpty) {
    for (const bool empty : {true, false}) {
        Machine machine;
        machine.File("C:\\WINDOWS\\talven_.ini", "[General]\nVERSION=3.1\n[Path]\nSOFTWARE=C:\\Program Files\\TALVEN\\\n");
        machine.Folder("C:\\Program Files\\TALVEN");
        if (!empty) machine.File("C:\\Program Files\\TALVEN\\mydata.dat", "user data");
        const RunResult run = machine.Run("UNINSTALL");
        const auto lines = run.OutLines();
        const std::string expected = empty ? "TALVEN Software Folder Deleted" : "TALVEN Software Folder Not Removed (non-empty)";
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << run.out;
        EXPECT_EQ(machine.Exists("C:\\Program Files\\TALVEN"), !empty);
    }
}

// One discovery case: which settings files exist and which one the run must accept.
struct CandidateCase {
    const char* what;
    std::string machine_ini;
    std::vector<std::string> files;  // settings files laid out, Windows paths; "cwd" is the current folder
    std::string accepted;            // the file the run uses (and deletes); empty: none
    bool linux_only = false;         // machine.ini asks for what Wine cannot be told
};

// Candidates come in this order: the current folder, the Windows folder (configurable), then fixed
// drives by letter from C. A and B are never tried. A drive absent from [Drives] counts as fixed.
// Names match regardless of case.
TEST(TalvunDiscovery, CandidatesAreTriedInOrder) {
    const std::string cwd = "cwd";
    const CandidateCase cases[] = {
        {"current folder first", "", {cwd, "C:\\WINDOWS\\talven_.ini", "C:\\TALVEN\\talven_.ini"}, cwd},
        {"then the Windows folder", "", {"C:\\WINDOWS\\talven_.ini", "C:\\TALVEN\\talven_.ini"}, "C:\\WINDOWS\\talven_.ini"},
        {"a configured Windows folder", "[Machine]\nWindowsFolder=D:\\WinNT\n",
         {"D:\\WinNT\\talven_.ini", "C:\\WINDOWS\\talven_.ini", "C:\\TALVEN\\talven_.ini"}, "D:\\WinNT\\talven_.ini", true},
        {"then C before D", "", {"D:\\TALVEN\\talven_.ini", "C:\\TALVEN\\talven_.ini"}, "C:\\TALVEN\\talven_.ini"},
        {"only fixed drives", "[Drives]\nC=cdrom\nD=removable\nE=remote\nF=notready\nG=ramdisk\nH=unknown\nJ=fixed\n",
         {"C:\\TALVEN\\talven_.ini", "D:\\TALVEN\\talven_.ini", "E:\\TALVEN\\talven_.ini", "G:\\TALVEN\\talven_.ini",
          "H:\\TALVEN\\talven_.ini", "J:\\TALVEN\\talven_.ini"},
         "J:\\TALVEN\\talven_.ini", true},
        {"never A or B, nor a drive listed otherwise", "[Drives]\nA=fixed\nB=fixed\nE=remote\n",
         {"A:\\TALVEN\\talven_.ini", "B:\\TALVEN\\talven_.ini", "E:\\TALVEN\\talven_.ini"}, ""},
        {"an unlisted drive folder is fixed", "[Drives]\nC=cdrom\n", {"C:\\TALVEN\\talven_.ini", "Q:\\talven\\TALVEN_.INI"},
         "Q:\\talven\\TALVEN_.INI"},
    };
    for (const auto& c : cases) {
        // Cases that need a configured machine are skipped when the Windows build runs.
        if (c.linux_only && talvun_scenario::WindowsTalvun()) continue;
        Machine machine;
        if (!c.machine_ini.empty()) machine.MachineIni(c.machine_ini);
        // A work folder outside the emulated drives serves as the run's current folder.
        const std::string work = machine.outside() + "/work";
        std::filesystem::create_directories(work);
        const std::string settings = Settings();
        for (const auto& file : c.files) {
            if (file == cwd) {
                std::ofstream(work + "/talven_.ini") << settings;
            } else {
                machine.File(file, settings);
            }
        }
        const RunResult run = machine.Run("UNINSTALL", work);
        EXPECT_EQ(run.exit_code, 0) << c.what;
        // With no file accepted, nothing is printed and the settings error is shown once.
        if (c.accepted.empty()) {
            EXPECT_EQ(run.out, "") << c.what;
            EXPECT_EQ(run.ErrCount(kSettingsError), 1) << c.what << run.err;
        } else {
            EXPECT_EQ(run.OutLines(), kRunLines) << c.what << run.err;
        }
        // The accepted file is deleted. Every other file must remain byte for byte, unstamped.
        for (const auto& file : c.files) {
            const std::string native = file == cwd ? work + "/talven_.ini" : machine.Native(file);
            const bool used = file == c.accepted;
            EXPECT_EQ(std::filesystem::exists(native), !used) << c.what << ": " << file;
            if (!used) {
                EXPECT_EQ(ReadNative(native), settings) << c.what << ": " << file;
            }
        }
    }
}

// An empty VERSION and a missing VERSION are both passed over. The run goes on to C:\TALVEN, and
// the skipped files stay unchanged.
TEST(TalvunDiscovery, FileWithoutVersionIsPassedOver) {
    Machine machine;
    const std::string work = machine.outside() + "/work";
    std::filesystem::create_directories(work);
    const std::string no_version = "[General]\nVERSION=\n[Database]\nGRDCEM=x\n";
    std::ofstream(work + "/talven_.ini") << no_version;
    machine.File("C:\\WINDOWS\\talven_.ini", "[General]\nDATETIME=x\n");
    machine.File("C:\\TALVEN\\talven_.ini", Settings());
    const RunResult run = machine.Run("UNINSTALL", work);
    EXPECT_EQ(run.OutLines(), kRunLines);
    EXPECT_EQ(machine.Read("C:\\WINDOWS\\talven_.ini"), "[General]\nDATETIME=x\n");
    EXPECT_FALSE(machine.Exists("C:\\TALVEN\\talven_.ini"));
    EXPECT_EQ(ReadNative(work + "/talven_.ini"), no_version);
}

// A case for which root's uninstall entry a run deletes, depending on where and how the settings
// file was found.
struct RootCase {
    const char* what;
    std::string file;    // where the settings file lies
    bool from_windows;   // the run starts in the Windows folder
    RegistryRoot root;   // whose uninstall entry the run deletes
};

// A file found under the full Windows folder path deletes the machine-wide entry. A file on a
// fixed drive, or the Windows folder's file found by bare name from the current folder, deletes
// the current user's entry. The parent Uninstall key always stays.
TEST(TalvunDiscovery, InstallationRootFollowsThePathText) {
    const RootCase cases[] = {
        {"found as the Windows folder's file", "C:\\WINDOWS\\talven_.ini", false, RegistryRoot::LocalMachine},
        {"found on a fixed drive", "C:\\TALVEN\\talven_.ini", false, RegistryRoot::CurrentUser},
        {"the Windows folder's file found by its bare name", "C:\\WINDOWS\\talven_.ini", true, RegistryRoot::CurrentUser},
    };
    for (const auto& c : cases) {
        Machine machine;
        machine.RegistryText(kBothUninstallEntries);
        machine.File(c.file, Settings());
        const RunResult run =
            machine.Run("UNINSTALL", c.from_windows ? machine.Native("C:\\WINDOWS\\") : std::string());
        EXPECT_EQ(run.OutLines(), kRunLines) << c.what;
        const RegistryRoot other =
            c.root == RegistryRoot::LocalMachine ? RegistryRoot::CurrentUser : RegistryRoot::LocalMachine;
        EXPECT_FALSE(HasKey(machine, c.root, kUninstallEntry)) << c.what;
        EXPECT_TRUE(HasKey(machine, other, kUninstallEntry)) << c.what;
        EXPECT_TRUE(machine.Registry().key_exists(c.root, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
    }
}

TEST(TalvunDiscovery, StampIsWrittenIntoTheSettingsFile) {
    Machine machine;
    // A refused folder value keeps the file, stamped, for a corrected run.
    machine.File("C:\\WINDOWS\\talven_.ini", Settings() + "[Path]\nCOAST=COAST\\\n");
    const RunResult run = machine.Run("UNINSTALL");
    EXPECT_EQ(run.OutLines(), (std::vector<std::string>{
                                  "No Uninstall (Invalid Folder): TALVEN Coastlines",
                                  "UNINSTALLED: Inland Lakes Bathymetry Grids", "Unable to remove TALVEN Program Group",
                                  "TALVEN Software Folder Not Removed (non-empty)",
                                  "TALVEN Initialization File Kept (folders not cleaned)", kIncomplete}));
    // DATETIME is inserted after VERSION in [General]. The [Path] lines, written with LF, stay as
    // they were.
    const std::string stamped = machine.Read("C:\\WINDOWS\\talven_.ini");
    // Every line kept as it was, the stamp added with the file's own line end (in the Windows
    // build's locale, a 12-hour time).
    EXPECT_TRUE(std::regex_match(stamped, std::regex("\\[General\\]\r\nVERSION=3\\.1\r\n"
                                                     "DATETIME=\\d\\d/\\d\\d/\\d{4} \\d\\d?:\\d\\d:\\d\\d( [AP]M)?\r\n"
                                                     "\\[Database\\]\r\nGRDILB=Inland Lakes\r\n\\[Path\\]\nCOAST=COAST\\\\\n")))
        << stamped;
}

// The file is still accepted although it cannot be removed. Its unchanged contents show that no
// stamp was written, and the run still reports complete.
TEST(TalvunDiscovery, ReadOnlySettingsFileIsStillUsed) {
    Machine machine;
    machine.File("C:\\WINDOWS\\talven_.ini", Settings());
    ::chmod(machine.Native("C:\\WINDOWS\\talven_.ini").c_str(), 0444);
    const RunResult run = machine.Run("UNINSTALL");
    EXPECT_EQ(run.OutLines(), (std::vector<std::string>{
                                  "UNINSTALLED: Inland Lakes Bathymetry Grids",
                                  "Unable to remove TALVEN Program Group",
                                  "TALVEN Software Folder Not Removed (non-empty)",
                                  "Unable to remove TALVEN Initialization File",
                                  kComplete,
                              }));
    EXPECT_EQ(machine.Read("C:\\WINDOWS\\talven_.ini"), Settings());
}

TEST(TalvunMachine, UnreadableRegistryFileStopsBeforeAnyChange) {
    LinuxOnly("Windows has a registry, not a registry file");
    Machine machine;
    const std::string registry = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n\"a\"=\"C:\\x\"\n";
    machine.RegistryText(registry);
    machine.File("C:\\WINDOWS\\talven_.ini", Settings());
    const RunResult run = machine.Run("UNINSTALL");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
    // The message starts with the registry file's host path and the failing line number.
    EXPECT_EQ(run.err.rfind("[Error] The registry file " + machine.root() + "/registry.reg cannot be read: line 4: ", 0), 0u)
        << run.err;
    EXPECT_EQ(run.ErrCount("\n"), 1) << run.err;
    EXPECT_EQ(machine.RegistryFile(), registry);
    EXPECT_EQ(machine.Read("C:\\WINDOWS\\talven_.ini"), Settings());
}

}  // namespace
