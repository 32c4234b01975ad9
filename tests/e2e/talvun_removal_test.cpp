// Scenarios of a whole uninstall: component files, network copies and copies of the medium, the
// program group, file types, and an old-release installation migrated and then removed.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/emulated/dos_attributes.h"
#include "platform/emulated/shell_link.h"
#include "platform/windows_files.h"
#include "tests/e2e/talvun_scenario.h"

namespace {

using platform::RegistryRoot;
using talvun_scenario::Machine;
using talvun_scenario::kMachineIni;
using talvun_scenario::kComplete;
using talvun_scenario::kIncomplete;
using talvun_scenario::RunResult;

// The closing line when a network component was refused. It differs from kComplete only by
// "non-Network", and it must match the program's output character for character, spelling
// included.
const std::string kCompleteNonNetwork =
    "Uninstall Complete! All accessable non-Network TALVEN Installed files have been removed.";
// The uninstall entry key, relative to its root. It is spliced after an HKEY_LOCAL_MACHINE prefix
// in registry text and passed bare to key_exists with a RegistryRoot.
const std::string kUninstallEntry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN";
// Every registry text handed to RegistryText starts with this header. Each key block after it is
// separated by a blank line, as in a .reg file.
const std::string kRegHeader = "Windows Registry Editor Version 5.00\n\n";
// The program group under the all-users Start Menu. It ends in a backslash so that appending a
// shortcut name gives that shortcut's full path, and comparing against the constant itself tests
// the folder.
const std::string kAllUsersGroup = "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\TALVEN\\";
// The same group under one user's own Start Menu, used where settings place the group per user.
const std::string kUserGroup = "C:\\Documents and Settings\\ann\\Start Menu\\Programs\\TALVEN\\";

// EXPECT rather than ASSERT, so every path is checked even after a failure. Each failure message
// carries the path that broke the expectation.
void ExpectFiles(const Machine& machine, const std::vector<std::string>& paths, bool present) {
    for (const auto& path : paths) EXPECT_EQ(machine.Exists(path), present) << path;
}

// Clears every write bit on the host file behind the Windows path, so the uninstaller has to cope
// with a read-only file to delete it.
void MakeReadOnly(const Machine& machine, const std::string& path) {
    ::chmod(machine.Native(path).c_str(), 0444);
}

// Stores the DOS attribute mask, hidden or system, in the host file's extended attributes. The
// assertion fails where the host file system cannot hold them.
void MakeHidden(const Machine& machine, const std::string& path, std::uint32_t mask) {
    ASSERT_TRUE(platform::write_dos_attributes(machine.Native(path), mask)) << "no extended attributes here";
}

// Appends "\n" after every line, the last included, so the result compares equal to a whole
// captured stream. For example {"a","b"} gives "a\nb\n", and an empty list gives "".
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// Files the installer places in the software folder and its help subfolder; the complete-removal
// test expects each one gone.
const std::vector<std::string> kCurrentProgramFiles = {
    "C:\\Program Files\\TALVEN\\Talven.exe",       "C:\\Program Files\\TALVEN\\GridConv.EXE",
    "C:\\Program Files\\TALVEN\\readme.TXT",       "C:\\Program Files\\TALVEN\\talven.dll",
    "C:\\Program Files\\TALVEN\\talven.ico",       "C:\\Program Files\\TALVEN\\talven.las",
    "C:\\Program Files\\TALVEN\\talven.los",       "C:\\Program Files\\TALVEN\\grids.bin",
    "C:\\Program Files\\TALVEN\\help\\talven.hlp", "C:\\Program Files\\TALVEN\\help\\talven.CNT",
};
// Installed data files in the coastline and data component folders; each is expected removed.
const std::vector<std::string> kCurrentInstalledData = {
    "C:\\TALVEN\\COAST\\world.b00",  "C:\\TALVEN\\COAST\\LAKES.B00", "C:\\TALVEN\\DATA\\trkven.inv",
    "C:\\TALVEN\\DATA\\TRKVEN.COD",  "C:\\TALVEN\\DATA\\trkven01.are", "C:\\TALVEN\\DATA\\trkven.arf",
    "C:\\TALVEN\\DATA\\hydcst.inv",  "C:\\TALVEN\\DATA\\hydcst.cod", "C:\\TALVEN\\DATA\\hydven.ccd",
};
// Files lying in the same component folders but not among the installed names; each is expected to
// survive the removal.
const std::vector<std::string> kUsersOwnFiles = {
    "C:\\TALVEN\\COAST\\notes.doc",     "C:\\TALVEN\\COAST\\secret.b00", "C:\\TALVEN\\DATA\\trkven.a77",
    "C:\\TALVEN\\DATA\\search01.mgn",   "C:\\TALVEN\\DATA\\search01.cri", "C:\\TALVEN\\DATA\\search01.lsl",
    "C:\\TALVEN\\DATA\\search01.lss",   "C:\\TALVEN\\DATA\\hydcst.a93",  "C:\\TALVEN\\DATA\\other.inv",
};

// The settings name every component folder and the group, so each component, the group, the
// software folder and the settings file all report success.
TEST(TalvunRemoval, CurrentInstallationIsRemovedCompletely) {
    Machine machine;
    // The default drive layout shared by the scenarios.
    machine.MachineIni(kMachineIni);
    // CRLF settings in the Windows folder. The expected list below follows the [Path] keys that
    // name components (HYDCST, SOFTWARE, COAST, TRKVEN), then the [Database] grids GRDILB and
    // GRDCEM. SETUPCD and GROUP give no component line, and TRKVEN under [Database] gives none
    // either.
    machine.File("C:\\WINDOWS\\talven_.ini",
                 "[General]\r\nVERSION=4.0\r\n[Path]\r\nSETUPCD=E:\\\r\nHYDCST=C:\\TALVEN\\DATA\\\r\n"
                 "SOFTWARE=C:\\Program Files\\TALVEN\\\r\nGROUP=" + kAllUsersGroup + "\r\n"
                 "COAST=C:\\TALVEN\\COAST\\\r\nTRKVEN=C:\\TALVEN\\DATA\\\r\n"
                 "[Database]\r\nGRDILB=Lakes\r\nTRKVEN=Ship Tracks\r\nGRDCEM=Coastal\r\n");
    for (const auto& path : kCurrentProgramFiles) machine.File(path, "x");
    for (const auto& path : kCurrentInstalledData) machine.File(path, "x");
    for (const auto& path : kUsersOwnFiles) machine.File(path, "x");
    machine.File(kAllUsersGroup + "TALVEN Search.lnk", "x");
    machine.File(kAllUsersGroup + "Grid Converter.lnk", "x");
    // A read-only program file and data file; both are still expected removed.
    MakeReadOnly(machine, "C:\\Program Files\\TALVEN\\Talven.exe");
    MakeReadOnly(machine, "C:\\TALVEN\\DATA\\trkven.inv");
    // A hidden file that is not installed stays, and a system-attribute shortcut still goes with
    // its group.
    MakeHidden(machine, "C:\\TALVEN\\COAST\\secret.b00", platform::file_attr::kHidden);
    MakeHidden(machine, kAllUsersGroup + "TALVEN Search.lnk", platform::file_attr::kSystem);
    // The uninstall entry plus file types whose extension and class both point to TALVEN; each is
    // expected removed.
    machine.RegistryText(kRegHeader + "[HKEY_LOCAL_MACHINE\\" + kUninstallEntry + "]\n\"DisplayName\"=\"TALVEN\"\n\n"
                         "[HKEY_CLASSES_ROOT\\TALVEN_Grid_Converter\\DefaultIcon]\n@=\"C:\\\\TALVEN\\\\GridConv.exe,0\"\n\n"
                         "[HKEY_CLASSES_ROOT\\.g98]\n@=\"TALVEN_Grid_Converter\"\n\n"
                         "[HKEY_CLASSES_ROOT\\MIME\\Database\\Content Type\\application/x-talvengrid98]\n"
                         "\"Extension\"=\".g98\"\n\n"
                         "[HKEY_CLASSES_ROOT\\.mgn]\n@=\"mgnfile\"\n\n[HKEY_CLASSES_ROOT\\mgnfile]\n"
                         "@=\"TALVEN Search Results\"\n\n"
                         "[HKEY_CLASSES_ROOT\\.cri]\n@=\"crifile\"\n\n[HKEY_CLASSES_ROOT\\crifile]\n"
                         "@=\"TALVEN Search Criteria\"\n");

    // The answer list "UNINSTALL" presses the button once.
    const RunResult run = machine.Run("UNINSTALL");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, Lines({"UNINSTALLED: Coastal Hydrographic Surveys Inventory", "UNINSTALLED: TALVEN Software",
                              "UNINSTALLED: TALVEN Coastlines", "UNINSTALLED: Ship Track Geophysics Inventory",
                              "UNINSTALLED: Inland Lakes Bathymetry Grids", "UNINSTALLED: US Coastal Elevation Model Grids",
                              "TALVEN Program Group Removed", "TALVEN Software Folder Deleted",
                              "TALVEN Initialization File Removed", kComplete}));
    // Nothing lies on a network or removable drive here, so no question or warning is raised.
    EXPECT_EQ(run.ErrCount("[Warning]"), 0) << run.err;
    ExpectFiles(machine, kCurrentProgramFiles, false);
    ExpectFiles(machine, kCurrentInstalledData, false);
    ExpectFiles(machine, kUsersOwnFiles, true);
    // The folders themselves and the settings file are gone, not only their contents.
    ExpectFiles(machine, {"C:\\Program Files\\TALVEN", kAllUsersGroup, "C:\\WINDOWS\\talven_.ini"}, false);
    const auto registry = machine.Registry();
    EXPECT_FALSE(registry.key_exists(RegistryRoot::LocalMachine, kUninstallEntry));
    for (const char* key : {"TALVEN_Grid_Converter", ".g98", "MIME\\Database\\Content Type\\application/x-talvengrid98",
                            ".mgn", "mgnfile", ".cri", "crifile"})
        EXPECT_FALSE(registry.key_exists(RegistryRoot::ClassesRoot, key)) << key;
    // Only the TALVEN subkey under Content Type goes; its parent key stays.
    EXPECT_TRUE(registry.key_exists(RegistryRoot::ClassesRoot, "MIME\\Database\\Content Type"));
}

// In each pair here one side points away from TALVEN: the extension to another class, or the class
// description to another program. The test expects all six keys kept.
TEST(TalvunRemoval, FileTypesTakenOverByAnotherProgramAreLeftAlone) {
    Machine machine;
    // A settings file without a [Path] section, so no component is named and the group and folder
    // lines take their failing form.
    machine.File("C:\\TALVEN\\talven_.ini", "[General]\nVERSION=4.0\n");
    machine.RegistryText(kRegHeader +
                         "[HKEY_CLASSES_ROOT\\.g03]\n@=\"OtherGrid.Document\"\n\n"
                         "[HKEY_CLASSES_ROOT\\MIME\\Database\\Content Type\\application/x-talvengrid03]\n"
                         "\"Extension\"=\".g03\"\n\n"
                         "[HKEY_CLASSES_ROOT\\.inv]\n@=\"Inventor.Part\"\n\n[HKEY_CLASSES_ROOT\\invfile]\n"
                         "@=\"TALVEN Inventory\"\n\n"
                         "[HKEY_CLASSES_ROOT\\.cod]\n@=\"codfile\"\n\n[HKEY_CLASSES_ROOT\\codfile]\n@=\"Source Code\"\n");
    const std::string before = machine.RegistryFile();
    const RunResult run = machine.Run("UNINSTALL");
    EXPECT_EQ(run.out, Lines({"Unable to remove TALVEN Program Group", "TALVEN Software Folder Not Removed (non-empty)",
                              "TALVEN Initialization File Removed", kComplete}));
    const auto registry = machine.Registry();
    for (const char* key : {".g03", "MIME\\Database\\Content Type\\application/x-talvengrid03", ".inv", "invfile",
                            ".cod", "codfile"})
        EXPECT_TRUE(registry.key_exists(RegistryRoot::ClassesRoot, key)) << key;
}

// E, F and G hold components but produce no line at all. N holds a folder whose parent carries the
// medium's marker file cdrven.vol, and that folder is reported as a copy of the medium.
TEST(TalvunRemoval, MediaDrivesAreLeftSilentlyAndCopiesOfTheMediumWithAMessage) {
    Machine machine;
    // The drive kinds: cdrom, removable, notready and remote.
    machine.MachineIni("[Drives]\nE=cdrom\nF=removable\nG=notready\nN=remote\n");
    machine.File("C:\\TALVEN\\talven_.ini",
                 "[General]\nVERSION=4.0\n[Path]\nSOFTWARE=E:\\TALVEN\\\nCOAST=F:\\COAST\\\nTRKVEN=G:\\DATA\\\n"
                 "HYDCST=N:\\Media\\TLVN\\\nGROUP=" + kUserGroup + "\n");
    machine.File("E:\\TALVEN\\Talven.exe", "x");
    // An empty marker file at the medium's root; only the marker's presence is used.
    machine.File("E:\\cdrven.vol", "");
    machine.File("E:\\TLVN\\x.b00", "x");
    machine.File("F:\\COAST\\world.b00", "x");
    machine.File("N:\\Media\\cdrven.vol", "");
    machine.File("N:\\Media\\TLVN\\hydcst.inv", "x");
    machine.File(kUserGroup + "TALVEN Search.lnk", "x");
    machine.File(kUserGroup + "Grid Converter.lnk", "x");
    // A read-only shortcut is kept, so the group cannot be removed. Its sibling shortcut is still
    // deleted.
    MakeReadOnly(machine, kUserGroup + "TALVEN Search.lnk");
    RunResult run = machine.Run("UNINSTALL");
    EXPECT_EQ(run.out, Lines({"No Uninstall (Copy of CD/DVD): Coastal Hydrographic Surveys Inventory",
                              "Unable to remove TALVEN Program Group", "TALVEN Software Folder Not Removed (non-empty)",
                              "TALVEN Initialization File Removed", kComplete}));
    // The copy on remote N raises no network question.
    EXPECT_EQ(run.ErrCount("[Warning]"), 0) << run.err;
    ExpectFiles(machine, {"E:\\TALVEN\\Talven.exe", "F:\\COAST\\world.b00", "N:\\Media\\TLVN\\hydcst.inv",
                          kUserGroup + "TALVEN Search.lnk"}, true);
    ExpectFiles(machine, {kUserGroup + "Grid Converter.lnk"}, false);

    // A second run on the same machine. A UNC folder whose parent share holds the marker is also
    // treated as a copy of the medium, without a network warning.
    machine.File("C:\\TALVEN\\talven_.ini", "[General]\nVERSION=4.0\n[Path]\nCOAST=\\\\server\\cd\\tlvn\\\n");
    machine.File("\\\\server\\cd\\cdrven.vol", "");
    machine.File("\\\\server\\cd\\tlvn\\world.b00", "x");
    run = machine.Run("UNINSTALL");
    EXPECT_EQ(run.OutLines().at(0), "No Uninstall (Copy of CD/DVD): TALVEN Coastlines");
    EXPECT_EQ(run.ErrCount("[Warning]"), 0) << run.err;
    EXPECT_TRUE(machine.Exists("\\\\server\\cd\\tlvn\\world.b00"));
}

// Network components raise one question each, in [Path] key order: TRKVEN on remote drive N, then
// HYDCST and COAST on UNC paths.
TEST(TalvunRemoval, NetworkComponentsAreRemovedOnlyWhenTheUserAgrees) {
    Machine machine;
    machine.MachineIni("[Drives]\nN=remote\n");
    machine.File("C:\\TALVEN\\talven_.ini",
                 "[General]\nVERSION=4.0\n[Path]\nTRKVEN=N:\\DATA\\\nHYDCST=\\\\server\\share\\HYD\\\n"
                 "COAST=\\\\server\\share\\COAST\\\n");
    machine.File("N:\\DATA\\trkven.inv", "x");
    machine.File("\\\\server\\share\\HYD\\hydven.ccd", "x");
    machine.File("\\\\server\\share\\HYD\\hydcst.mgn", "x");
    machine.File("\\\\server\\share\\COAST\\world.b00", "x");
    // NO, YES, NO answer those three questions in that order. Only HYDCST is removed, so the
    // closing line becomes the non-network variant.
    const RunResult run = machine.Run("UNINSTALL,NO,YES,NO");
    EXPECT_EQ(run.out, Lines({"No Uninstall (Network): Ship Track Geophysics Inventory",
                              "UNINSTALLED: Coastal Hydrographic Surveys Inventory",
                              "No Uninstall (Network): TALVEN Coastlines", "Unable to remove TALVEN Program Group",
                              "TALVEN Software Folder Not Removed (non-empty)", "TALVEN Initialization File Removed",
                              kCompleteNonNetwork}));
    // The full text of the first question, matched exactly once.
    EXPECT_EQ(run.ErrCount("[Warning] Ship Track Geophysics Inventory files found on your Windows Network.  "
                           "Do you wish to delete these Network files?\n"), 1) << run.err;
    // The phrase shared by all three questions, so it is counted three times.
    EXPECT_EQ(run.ErrCount(" files found on your Windows Network."), 3) << run.err;
    ExpectFiles(machine, {"N:\\DATA\\trkven.inv", "\\\\server\\share\\HYD\\hydcst.mgn", "\\\\server\\share\\COAST\\world.b00"},
                true);
    // Of the accepted network folder, only the installed file goes; hydcst.mgn, not among the
    // installed names, stays.
    ExpectFiles(machine, {"\\\\server\\share\\HYD\\hydven.ccd"}, false);
}

// Values the run refuses: an empty value, a relative path, a drive root, the Windows folder, and a
// path that climbs with "..". SOFTWARE appears twice and is reported once for each occurrence.
// Because a folder was refused, the settings file is kept and the run ends incomplete.
TEST(TalvunRemoval, FoldersOutsideAnInstallationAreNeverCleaned) {
    Machine machine;
    machine.MachineIni("[Drives]\nN=remote\n");
    machine.File("C:\\TALVEN\\talven_.ini",
                 "[General]\nVERSION=4.0\n[Path]\nSOFTWARE=\nCOAST=.\\\nTRKVEN=C:\\\nHYDCST=C:\\WINDOWS\\\n"
                 "SOFTWARE=C:\\TALVEN\\..\\\nGROUP=\n");
    const std::vector<std::string> kept = {"C:\\trkven.inv", "C:\\WINDOWS\\hydcst.inv", "C:\\WINDOWS\\win.ini",
                                           "C:\\TALVEN\\x.txt"};
    for (const auto& path : kept) machine.File(path, "x");
    machine.File("C:\\work\\Talven.exe", "x");
    machine.File("C:\\work\\world.b00", "x");
    // The run starts in C:\work, so ".\" would resolve to a folder holding a program and a data
    // file; both must survive.
    const RunResult run = machine.Run("UNINSTALL", machine.Native("C:\\work"));
    EXPECT_EQ(run.out, Lines({"No Uninstall (Invalid Folder): TALVEN Software",
                              "No Uninstall (Invalid Folder): TALVEN Coastlines",
                              "No Uninstall (Invalid Folder): Ship Track Geophysics Inventory",
                              "No Uninstall (Invalid Folder): Coastal Hydrographic Surveys Inventory",
                              "No Uninstall (Invalid Folder): TALVEN Software",
                              "Unable to remove TALVEN Program Group", "TALVEN Software Folder Not Removed (non-empty)",
                              "TALVEN Initialization File Kept (folders not cleaned)", kIncomplete}));
    ExpectFiles(machine, kept, true);
    ExpectFiles(machine, {"C:\\work\\Talven.exe", "C:\\work\\world.b00"}, true);
}

// An installation of an older release: settings in the old registry tree, shortcuts in the user's
// own group, obsolete files and old grid types; migrated at discovery and then removed.
class OldRelease {
public:
    // machineWide places the settings file in the Windows folder rather than C:\TALVEN.
    // groupInOldTree adds a GROUP value to the old registry tree, naming the all-users group. The
    // settings file says COAST=C:\TALVEN\COAST, while the old tree says C:\OLD\COAST.
    OldRelease(bool machineWide, bool groupInOldTree) {
        machine.MachineIni(kMachineIni);
        const std::string settings = machineWide ? "C:\\WINDOWS\\talven_.ini" : "C:\\TALVEN\\talven_.ini";
        machine.File(settings, "[General]\r\nVERSION=2.0\r\n[Path]\r\nCOAST=C:\\TALVEN\\COAST\\\r\n");
        const std::string old = "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\TALVEN";
        const std::string entries = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
        // With groupInOldTree false the old tree has no GROUP value, and the string adds nothing.
        const std::string group = groupInOldTree ? "\"GROUP\"=\"" + Escaped(kAllUsersGroup) + "\"\n" : "";
        // Three old uninstall entries (#1 names Talven.exe, #2 another program, #51 TALVEN.EXE)
        // and two old grid types. The .g03 extension points to another class.
        machine.RegistryText(
            kRegHeader + "[" + old + "\\Path]\n\"SETUPCD\"=\"E:\\\\\"\n\"SOFTWARE\"=\"C:\\\\TALVEN\\\\\"\n"
            "\"COAST\"=\"C:\\\\OLD\\\\COAST\\\\\"\n\"TRKVEN\"=\"C:\\\\TALVEN\\\\DATA\\\\\"\n" + group + "\n"
            "[" + old + "\\Database]\n\"GRDCEM\"=\"Coastal Grids\"\n\"TRKVEN\"=\"Ship Tracks\"\n\n"
            "[" + old + "\\GRDCEM]\n\"KELDPREFIX\"=\"ce\"\n\"LATCELLSIZE\"=dword:00000003\n\n"
            "[" + entries + "ST5UNST #1]\n\"ApplicationName\"=\"Talven.exe\"\n\n"
            "[" + entries + "ST5UNST #2]\n\"ApplicationName\"=\"Other.exe\"\n\n"
            "[" + entries + "ST5UNST #51]\n\"ApplicationName\"=\"TALVEN.EXE\"\n\n"
            "[HKEY_CLASSES_ROOT\\.g98]\n@=\"g98file\"\n\n[HKEY_CLASSES_ROOT\\g98file]\n@=\"TALVEN Grid Data\"\n\n"
            "[HKEY_CLASSES_ROOT\\.g03]\n@=\"Other.Grid\"\n\n[HKEY_CLASSES_ROOT\\g03file]\n@=\"TALVEN Grid Data\"\n");
        // The old release's program and obsolete help, dependency and log files; each is expected
        // removed.
        for (const char* name : {"Talven.exe", "SHOREX.HLP", "SHOREX.CNT", "SHOREX.GID", "Talven.Dep", "ST5UNST.LOG"})
            machine.File(std::string("C:\\TALVEN\\") + name, "x");
        for (const char* name : {"KA05.CS4", "PQR3.CS8", "world.b00"}) machine.File(std::string("C:\\OLD\\COAST\\") + name, "x");
        machine.File("C:\\TALVEN\\COAST\\world.b00", "x");
        machine.File("C:\\TALVEN\\DATA\\trkven.inv", "x");
        machine.File("C:\\TALVEN\\DATA\\search.mgn", "x");
        // Old-release shortcut names in the user's own group; migration replaces or renames them.
        for (const char* name : {"TALVEN.lnk", "Grid Convertor.lnk", "Choose Help-Browser.lnk"})
            machine.File(kUserGroup + name, "x");
        // The all-users Programs folder exists but holds no TALVEN group, so a group can be made
        // there.
        machine.Folder("C:\\Documents and Settings\\All Users\\Start Menu\\Programs");
    }
    static std::string Escaped(const std::string& text) {
        std::string escaped;
        for (char c : text) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return escaped;
    }
    // Gives "target | description" of a shell link, or "<no link>" when decoding yields nothing,
    // as for a shortcut deleted by the run.
    std::string Link(const std::string& path) const {
        const auto contents = platform::decode_shell_link(machine.Read(path));
        return contents ? contents->target + " | " + contents->description : "<no link>";
    }
    // Public, so the tests run and inspect the built machine directly.
    Machine machine;
};

TEST(TalvunRemoval, OldReleaseIsMigratedAndThenRemoved) {
    LinuxOnly("the old release's groups belong to the user ann, and Wine's user is the login");
    // Settings in the Windows folder and the group in the old tree.
    const OldRelease old(true, true);
    const Machine& machine = old.machine;
    const RunResult run = machine.Run("UNINSTALL");
    // Components follow the migrated path keys COAST, SOFTWARE, TRKVEN, then the GRDCEM grid.
    EXPECT_EQ(run.out, Lines({"UNINSTALLED: TALVEN Coastlines", "UNINSTALLED: TALVEN Software",
                              "UNINSTALLED: Ship Track Geophysics Inventory", "UNINSTALLED: US Coastal Elevation Model Grids",
                              "TALVEN Program Group Removed", "TALVEN Software Folder Not Removed (non-empty)",
                              "TALVEN Initialization File Removed", kComplete}));
    // Warnings are allowed here, but no error.
    EXPECT_EQ(run.ErrCount("[Error]"), 0) << run.err;
    ExpectFiles(machine, {kUserGroup, kAllUsersGroup, "C:\\WINDOWS\\talven_.ini"}, false);
    // Obsolete files went with the migration; the old coastline folder keeps what the settings
    // file does not name, since its own COAST value was not overwritten.
    ExpectFiles(machine, {"C:\\TALVEN\\Talven.exe", "C:\\TALVEN\\SHOREX.HLP", "C:\\TALVEN\\SHOREX.CNT",
                          "C:\\TALVEN\\SHOREX.GID", "C:\\TALVEN\\Talven.Dep", "C:\\TALVEN\\ST5UNST.LOG",
                          "C:\\OLD\\COAST\\KA05.CS4", "C:\\OLD\\COAST\\PQR3.CS8", "C:\\TALVEN\\COAST\\world.b00",
                          "C:\\TALVEN\\DATA\\trkven.inv"},
                false);
    ExpectFiles(machine, {"C:\\OLD\\COAST\\world.b00", "C:\\TALVEN\\DATA\\search.mgn"}, true);
    const auto registry = machine.Registry();
    // The old settings tree goes; its parent key stays.
    EXPECT_FALSE(registry.key_exists(RegistryRoot::CurrentUser, "Software\\VB and VBA Program Settings\\TALVEN"));
    EXPECT_TRUE(registry.key_exists(RegistryRoot::CurrentUser, "Software\\VB and VBA Program Settings"));
    const std::string entries = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ST5UNST #";
    // Of the three old entries, only #1 is expected removed. Both #2 and #51 are expected kept.
    EXPECT_FALSE(registry.key_exists(RegistryRoot::LocalMachine, entries + "1"));
    EXPECT_TRUE(registry.key_exists(RegistryRoot::LocalMachine, entries + "2"));
    EXPECT_TRUE(registry.key_exists(RegistryRoot::LocalMachine, entries + "51"));
    for (const char* key : {".g98", "g98file", "g03file", "TALVEN_Grid_Converter",
                            "MIME\\Database\\Content Type\\application/x-talvengrid98"})
        EXPECT_FALSE(registry.key_exists(RegistryRoot::ClassesRoot, key)) << key;
    // The extension owned by another class stays, although its TALVEN-described class g03file
    // goes.
    EXPECT_TRUE(registry.key_exists(RegistryRoot::ClassesRoot, ".g03"));
    // The machine had no content-type database, and a removal makes none.
    EXPECT_FALSE(registry.key_exists(RegistryRoot::ClassesRoot, "MIME"));
}

// Neither run has GROUP in the old tree. Settings in the Windows folder lead to new shortcuts in
// the all-users group; settings in C:\TALVEN leave the group with the user.
TEST(TalvunRemoval, MigrationMakesShortcutsOnlyWhereTheGroupsDiffer) {
    LinuxOnly("the old release's groups belong to the user ann, and Wine's user is the login");
    const OldRelease machineWide(true, false);
    RunResult run = machineWide.machine.Run("UNINSTALL");
    // The fifth output line is the group line, and the group stays because shortcuts remain in it.
    EXPECT_EQ(run.OutLines().at(4), "Unable to remove TALVEN Program Group");
    EXPECT_EQ(machineWide.Link(kAllUsersGroup + "Grid Converter.lnk"), "C:\\TALVEN\\GridConv.exe | Grid Converter");
    EXPECT_EQ(machineWide.Link(kAllUsersGroup + "Coastal Elevation Model.lnk"),
              "E:\\STARTCEM.HTM | Coastal Elevation Model");
    // Made to the program the same run deletes: it goes again, while the shortcuts whose targets
    // were never there (the medium is not in the drive) stay.
    EXPECT_EQ(machineWide.Link(kAllUsersGroup + "TALVEN Search.lnk"), "<no link>");
    // The user's old group is gone once its shortcuts are moved.
    EXPECT_FALSE(machineWide.machine.Exists(kUserGroup));

    // Settings in C:\TALVEN: no all-users group is made.
    const OldRelease perUser(false, false);
    run = perUser.machine.Run("UNINSTALL");
    EXPECT_EQ(run.OutLines().at(4), "Unable to remove TALVEN Program Group");
    EXPECT_FALSE(perUser.machine.Exists(kAllUsersGroup));
    EXPECT_EQ(perUser.machine.Read(kUserGroup + "TALVEN Search.lnk"), "x");  // renamed, not made
    EXPECT_EQ(perUser.machine.Read(kUserGroup + "Grid Converter.lnk"), "x");
    // The old names no longer exist, since their shortcuts were renamed to the new ones.
    ExpectFiles(perUser.machine, {kUserGroup + "TALVEN.lnk", kUserGroup + "Grid Convertor.lnk",
                                  kUserGroup + "Choose Help-Browser.lnk"}, false);
}

}  // namespace

namespace {

// The demonstration script builds its old-release machine and reports the run.
TEST(TalvunDemo, ScriptRemovesTheOldReleaseAndReportsWhatItLeft) {
    // A temporary folder for the script's output and the captured report.
    const test_support::TempFolder out;
    // The repository root lies two levels above the test data folder.
    const std::string repo = std::filesystem::path(TALVEN_TEST_DATA).parent_path().parent_path().string();
    // The build folder is the parent of the binaries' folder.
    const std::string build = std::filesystem::path(TALVEN_BIN_DIR).parent_path().string();
    // TALVEN_ANSWERS is unset, so no answers variable set in the test's environment reaches the
    // script. Standard output and error both go to report.txt.
    const std::string command = "env -u TALVEN_ANSWERS BUILD_DIR=" + talvun_scenario::Quoted(build) + " " +
                                talvun_scenario::Quoted(repo + "/samples/talvun-demo.sh") + " " +
                                talvun_scenario::Quoted(out.path()) + " >" + talvun_scenario::Quoted(out.at("report.txt")) +
                                " 2>&1";
    // A nonzero status fails the test and prints the report.
    ASSERT_EQ(std::system(command.c_str()), 0) << out.read("report.txt");
    const std::string report = out.read("report.txt");
    // Returns the text from "== title" through the newline before the next "==" heading, or to the
    // end, or empty if the title is missing. For example, "== a\nx\n== b" with title "a" gives "==
    // a\nx\n".
    const auto section = [&](const std::string& title) {
        const auto start = report.find("== " + title);
        if (start == std::string::npos) return std::string();
        const auto next = report.find("\n==", start + 1);
        return report.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start);
    };
    // The report indents run lines by three spaces; each line is searched anywhere in the report.
    for (const char* line : {"   No Uninstall (Copy of CD/DVD): Coastal Hydrographic Surveys Inventory\n",
                             "   UNINSTALLED: Ship Track Geophysics Inventory\n", "   TALVEN Program Group Removed\n",
                             "   Uninstall Complete! All accessable TALVEN Installed files have been removed.\n",
                             "   [Warning] Ship Track Geophysics Inventory files found on your Windows Network."})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    // Checking within sections ensures a path is listed under the right heading.
    const std::string removed = section("files and folders removed"), left = section("files and folders left");
    // Paths appear with the drive letter or UNC as the first folder and forward slashes. The
    // trailing newline makes each match end where the path ends.
    for (const char* path : {"C/TALVEN/Talven.exe\n", "C/TALVEN/SHOREX.HLP\n", "C/WINDOWS/talven_.ini\n",
                             "UNC/fileserver/talven/DATA/trkven.inv\n"})
        EXPECT_NE(removed.find(path), std::string::npos) << path << "\n" << report;
    for (const char* path : {"C/TALVEN/Search/lakes.mgn\n", "C/CDCOPY/TLVN/hydcst.inv\n", "D/STARTCEM.HTM\n",
                             "UNC/fileserver/talven/DATA/cruise12.a77\n"})
        EXPECT_NE(left.find(path), std::string::npos) << path << "\n" << report;
    // The old settings tree is listed among the removed registry keys.
    EXPECT_NE(section("registry keys removed").find("VB and VBA Program Settings\\TALVEN\n"), std::string::npos) << report;
}

}  // namespace
