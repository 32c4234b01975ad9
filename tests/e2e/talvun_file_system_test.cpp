// Scenarios in which the file system, not the settings text, would lead a removal outside the
// suite: links on a folder's path (with and without a final separator, in a parent, to the Windows
// folder and out of the machine), file names that hold separators, another program's folder, a
// program group on the network, and a registry that cannot be written. Every file outside the
// suite, inside the machine or out of it, must be byte for byte as it was; every run that presses
// Uninstall is checked against its dry run (talvun_scenario.h).
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "tests/e2e/talvun_scenario.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using talvun_scenario::Machine;
using talvun_scenario::kMachineIni;
using talvun_scenario::kPrograms;
using talvun_scenario::kComplete;
using talvun_scenario::kIncomplete;
using talvun_scenario::kKept;
using talvun_scenario::RunResult;


// Files that no run may change, with their content as laid out.
class Sentinels {
public:
    // Creates any missing parent folders, writes the content in binary so line endings stay as
    // given, and records it as the expected content; a second Add of the same path rewrites the
    // file and replaces the expectation.
    void Add(const std::string& native_path, const std::string& content) {
        fs::create_directories(fs::path(native_path).parent_path());
        std::ofstream(native_path, std::ios::binary) << content;
        files_[native_path] = content;
    }
    // Reads each recorded file whole and checks both that it still exists and that its bytes
    // match; a deleted file reads as empty, so it fails both checks and names its path twice.
    void ExpectUnchanged() const {
        for (const auto& [path, content] : files_) {
            std::ifstream in(path, std::ios::binary);
            // The stream is opened in binary, so a changed line ending counts as a change.
            const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(fs::exists(path)) << path << " was deleted";
            EXPECT_EQ(now, content) << path << " was changed";
        }
    }

private:
    // Keyed by native path; holds the content each file was given by Add.
    std::map<std::string, std::string> files_;
};

// The files a program of another maker keeps, of every extension the suite's rules delete.
void AddForeignFiles(Sentinels& sentinels, const std::string& native_folder) {
    // One name sits in a subfolder, so a removal that goes into subfolders is caught as well; each
    // file's content carries its own name, so two files swapped would also show as changed.
    for (const char* name : {"tool.exe", "engine.dll", "readme.txt", "help/guide.txt"})
        sentinels.Add(native_folder + "/" + name, std::string("theirs: ") + name);
}

// Makes the link's parent folders and then a folder link to target, which must already exist for a
// link to lead anywhere; std::filesystem throws if the link path is already taken.
void Link(const std::string& native_link, const std::string& target) {
    fs::create_directories(fs::path(native_link).parent_path());
    fs::create_directory_symlink(target, native_link);
}

struct LinkCase {
    std::string name;
    // Appended after the [General] lines the test writes, so each value needs its own line ending.
    std::string settings;     // the [Path] lines
    // Put through machine.Native before the link is made, so it names a place inside the machine
    // folder.
    std::string link;         // the Windows path of the link
    bool to_windows_folder;   // else to a folder outside the machine
    // The output lines expected before kIncomplete, which the test appends to every case.
    std::vector<std::string> lines;
};

class TalvunLinks : public ::testing::TestWithParam<LinkCase> {};

// Outside files and two system32 files are sentinels; the case's link leads either to the Windows
// folder or to the outside folder, the settings file names a path through it, and after Uninstall
// every sentinel must be unchanged and the settings file kept.
TEST_P(TalvunLinks, NothingBehindALinkIsTouched) {
    LinuxOnly("Wine follows the machine folder's links as its own drives");
    const LinkCase& c = GetParam();
    Machine machine;
    machine.MachineIni(kMachineIni);
    test_support::TempFolder outside;
    Sentinels sentinels;
    AddForeignFiles(sentinels, outside.path());
    // Sentinels for the case whose link leads to the machine's Windows folder, so a removal
    // through that link would touch them.
    for (const char* name : {"kernel32.dll", "setup.txt"}) sentinels.Add(machine.Native("C:\\WINDOWS\\system32\\") + name, "system");
    // The link target is chosen by to_windows_folder: the machine's own Windows folder, or the
    // temporary folder outside the machine.
    Link(machine.Native(c.link), c.to_windows_folder ? machine.Native("C:\\WINDOWS") : outside.path());
    machine.File("C:\\WINDOWS\\talven_.ini", "[General]\r\nVERSION=4.0\r\n[Path]\r\n" + c.settings);
    const RunResult run = machine.Run("UNINSTALL");
    std::vector<std::string> lines = c.lines;
    // Each case refuses something, so each ends with the incomplete line.
    lines.push_back(kIncomplete);
    EXPECT_EQ(run.OutLines(), lines);
    sentinels.ExpectUnchanged();
    // The settings file is kept for a corrected run, which every case also reports through kKept.
    EXPECT_TRUE(machine.Exists("C:\\WINDOWS\\talven_.ini"));
}

// Five cases: a link named with a final slash and with a final backslash, a link in a parent that
// reaches system32, a link in a parent of the COAST folder, and a group that is itself a link;
// only the group case has no "No Uninstall" line. Each name becomes the test's suffix, so names
// must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, TalvunLinks,
    ::testing::Values(
        LinkCase{"LinkWithFinalSlash", "SOFTWARE=C:\\Link/\r\n", "C:\\Link", false,
                 {"No Uninstall (Invalid Folder): TALVEN Software", "Unable to remove TALVEN Program Group",
                  "TALVEN Software Folder Not Removed (non-empty)", kKept}},
        LinkCase{"LinkWithFinalBackslash", "SOFTWARE=C:\\Link\\\r\n", "C:\\Link", false,
                 {"No Uninstall (Invalid Folder): TALVEN Software", "Unable to remove TALVEN Program Group",
                  "TALVEN Software Folder Not Removed (non-empty)", kKept}},
        LinkCase{"LinkInAParentToTheWindowsFolder", "SOFTWARE=C:\\WinLink\\system32\\\r\n", "C:\\WinLink", true,
                 {"No Uninstall (Invalid Folder): TALVEN Software", "Unable to remove TALVEN Program Group",
                  "TALVEN Software Folder Not Removed (non-empty)", kKept}},
        LinkCase{"LinkInAParentOfAComponent", "COAST=C:\\Data\\Link\\COAST\\\r\n", "C:\\Data\\Link", false,
                 {"No Uninstall (Invalid Folder): TALVEN Coastlines", "Unable to remove TALVEN Program Group",
                  "TALVEN Software Folder Not Removed (non-empty)", kKept}},
        LinkCase{"GroupThatIsALink", "GROUP=" + kPrograms + "TALVEN/\r\n", kPrograms + "TALVEN", false,
                 {"Unable to remove TALVEN Program Group", "TALVEN Software Folder Not Removed (non-empty)", kKept}}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// An old release keeps its paths in the registry, not in the settings file; here the SOFTWARE path
// goes through a link to an outside folder that also holds files with the old release's names.
TEST(TalvunFileSystem, OldTreeFolderBehindALinkIsLeft) {
    LinuxOnly("Wine follows the machine folder's links as its own drives");
    Machine machine;
    machine.MachineIni(kMachineIni);
    test_support::TempFolder outside;
    Sentinels sentinels;
    AddForeignFiles(sentinels, outside.path());
    for (const char* name : {"SHOREX.HLP", "SHOREX.CNT", "Talven.Dep", "ST5UNST.LOG", "Talven.exe"})
        sentinels.Add(outside.path() + "/" + name, name);
    Link(machine.Native("C:\\Link"), outside.path());
    // VERSION=2.0 and no [Path] section, so the SOFTWARE path can only come from the registry
    // value below.
    machine.File("C:\\WINDOWS\\talven_.ini", "[General]\r\nVERSION=2.0\r\n");
    // In .reg text a backslash is written twice, so the value reads C:\Link/ with a final slash.
    machine.RegistryText("Windows Registry Editor Version 5.00\n\n"
                         "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\TALVEN\\Path]\n"
                         "\"SOFTWARE\"=\"C:\\\\Link/\"\n");
    const RunResult run = machine.Run("UNINSTALL");
    EXPECT_EQ(run.OutLines(), (std::vector<std::string>{"No Uninstall (Invalid Folder): TALVEN Software",
                                                        "Unable to remove TALVEN Program Group",
                                                        "TALVEN Software Folder Not Removed (non-empty)", kKept,
                                                        kIncomplete}));
    sentinels.ExpectUnchanged();
}

// On Linux a single file name may hold backslashes; such names inside the suite's folders must be
// reported, never read as Windows paths that lead to the real notepad.exe, readme.txt or
// Other.lnk, which are sentinels too.
TEST(TalvunFileSystem, NamesHoldingBackslashesAreReportedAndNeverFollowed) {
    LinuxOnly("Windows allows no backslash in a file name");
    Machine machine;
    machine.MachineIni(kMachineIni);
    Sentinels sentinels;
    sentinels.Add(machine.Native("C:\\WINDOWS\\notepad.exe"), "system");
    sentinels.Add(machine.Native("C:\\Program Files\\Other\\readme.txt"), "theirs");
    // Built by hand from root() so that everything after C/TALVEN/ is one file name with
    // backslashes in it, not a path.
    const std::string odd_program = machine.root() + "/C/TALVEN/..\\WINDOWS\\notepad.exe";
    const std::string odd_text = machine.root() + "/C/TALVEN/..\\Program Files\\Other\\readme.txt";
    sentinels.Add(odd_program, "odd");
    sentinels.Add(odd_text, "odd");
    const std::string group = kPrograms + "TALVEN\\";
    // The backslashes are appended after the conversion, so they stay inside one file name within
    // the group folder; the real Other.lnk of the Programs folder sits two levels up.
    sentinels.Add(machine.Native(group) + "..\\..\\Other.lnk", "odd");
    sentinels.Add(machine.Native(kPrograms) + "Other.lnk", "theirs");
    // The suite's own files, which the run must delete.
    machine.File("C:\\TALVEN\\Talven.exe", "x");
    machine.File(group + "TALVEN Search.lnk", "x");
    machine.File("C:\\WINDOWS\\talven_.ini",
                 "[General]\r\nVERSION=4.0\r\n[Path]\r\nSOFTWARE=C:\\TALVEN\\\r\nGROUP=" + group + "\r\n");
    const RunResult run = machine.Run("UNINSTALL");
    // Software counts as uninstalled although three odd names are only reported; they keep the
    // group and the software folder from going, yet the settings file is removed and the run ends
    // complete.
    EXPECT_EQ(run.OutLines(),
              (std::vector<std::string>{
                  "UNINSTALLED: TALVEN Software",
                  "File Not Removed (name holds a separator): C:\\TALVEN\\..\\Program Files\\Other\\readme.txt",
                  "File Not Removed (name holds a separator): C:\\TALVEN\\..\\WINDOWS\\notepad.exe",
                  "File Not Removed (name holds a separator): " + group + "..\\..\\Other.lnk",
                  "Unable to remove TALVEN Program Group", "TALVEN Software Folder Not Removed (non-empty)",
                  "TALVEN Initialization File Removed", kComplete}));
    sentinels.ExpectUnchanged();
    // The suite's genuine files are gone, so the odd names did not stop the removal of the rest.
    EXPECT_FALSE(machine.Exists("C:\\TALVEN\\Talven.exe"));
    EXPECT_FALSE(machine.Exists(group + "TALVEN Search.lnk"));
}

// SOFTWARE and TRKVEN name another program's folder and its data folder, and GROUP names
// Accessories; none holds the suite's installation, so none may be touched.
TEST(TalvunFileSystem, AnotherProgramsFolderAndGroupAreNotTheSuites) {
    Machine machine;
    machine.MachineIni(kMachineIni);
    Sentinels sentinels;
    AddForeignFiles(sentinels, machine.Native("C:\\Program Files\\Other"));
    const std::string accessories = kPrograms + "Accessories\\";
    sentinels.Add(machine.Native(accessories) + "Notepad.lnk", "theirs");
    sentinels.Add(machine.Native(accessories) + "notes.txt", "theirs");
    // An inventory-like folder of theirs: index and area files of the suite's names, but no inventory.
    for (const char* name : {"trkven01.cod", "trkven01.arf"})
        sentinels.Add(machine.Native("C:\\Program Files\\Other\\Data\\") + name, "theirs");
    // TRKVEN points at the folder with the index and area files named like the suite's, so the
    // inventory is judged as well as the software folder.
    machine.File("C:\\WINDOWS\\talven_.ini", "[General]\r\nVERSION=4.0\r\n[Path]\r\nSOFTWARE=C:\\Program Files\\Other\\\r\n"
                                             "TRKVEN=C:\\Program Files\\Other\\Data\\\r\nGROUP=" + accessories + "\r\n");
    const RunResult run = machine.Run("UNINSTALL");
    // Both components are refused as not the suite's folders, the group is not removed, and the
    // settings file is kept.
    EXPECT_EQ(run.OutLines(), (std::vector<std::string>{"No Uninstall (Not a TALVEN Folder): TALVEN Software",
                                                        "No Uninstall (Not a TALVEN Folder): Ship Track Geophysics Inventory",
                                                        "Unable to remove TALVEN Program Group",
                                                        "TALVEN Software Folder Not Removed (non-empty)", kKept,
                                                        kIncomplete}));
    sentinels.ExpectUnchanged();
}

// A group on a network share brings up a question; answering No keeps every file there, and the
// run still ends complete in its non-network wording.
TEST(TalvunFileSystem, ProgramGroupOnTheNetworkIsAskedForAndKeptOnNo) {
    LinuxOnly("Wine cannot be given the machine's network shares");
    Machine machine;
    machine.MachineIni(kMachineIni);
    // A UNC path, so the group lies on the network rather than on a drive of the machine.
    const std::string group = "\\\\server\\profiles\\ann\\Start Menu\\Programs\\TALVEN\\";
    machine.File(group + "TALVEN Search.lnk", "x");
    machine.File(group + "my-notes.txt", "mine");
    machine.File("C:\\WINDOWS\\talven_.ini", "[General]\r\nVERSION=4.0\r\n[Path]\r\nGROUP=" + group + "\r\n");
    // The answers are UNINSTALL and then NO, the second going to the network question counted
    // below.
    const RunResult declined = machine.Run("UNINSTALL,NO");
    // The question is asked exactly once.
    EXPECT_EQ(declined.ErrCount("TALVEN Program Group files found on your Windows Network."), 1);
    EXPECT_EQ(declined.OutLines(),
              (std::vector<std::string>{"No Uninstall (Network): TALVEN Program Group",
                                        "TALVEN Software Folder Not Removed (non-empty)",
                                        "TALVEN Initialization File Removed",
                                        "Uninstall Complete! All accessable non-Network TALVEN Installed files have "
                                        "been removed."}));
    // A file of the user's own in the group folder keeps its content, and the suite's shortcut
    // stays too.
    EXPECT_EQ(machine.Read(group + "my-notes.txt"), "mine");
    EXPECT_TRUE(machine.Exists(group + "TALVEN Search.lnk"));
}

// The machine folder is made immutable, so that no new file can be made in it: registry.reg
// cannot be written again, while the drives below stay writable.
TEST(TalvunFileSystem, RegistryThatCannotBeWrittenKeepsTheSettingsFile) {
    // The registry file must be under the machine folder for the immutable flag to keep it from
    // being written.
    LinuxOnly("the registry lives in Wine's prefix there");
    Machine machine;
    machine.MachineIni(kMachineIni);
    // The space after 4.0 must survive in the kept file, as the check near the end shows.
    const std::string settings = "[General]\r\nVERSION=4.0 \r\n[Path]\r\nCOAST=C:\\TALVEN\\COAST\\\r\n";
    machine.File("C:\\WINDOWS\\talven_.ini", settings);
    machine.File("C:\\TALVEN\\COAST\\world.b00", "x");
    machine.RegistryText("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN]\r\n"
                         "\"DisplayName\"=\"TALVEN\"\r\n\r\n");
    // A snapshot taken before the flag is set, compared after the run.
    const std::string registry = machine.RegistryFile();
    // Setting the flag needs root and a file system that keeps it; otherwise the test is skipped
    // rather than failed.
    if (std::system(("chattr +i " + talvun_scenario::Quoted(machine.root()) + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "chattr +i is refused here (it needs root on a file system that keeps the flag)";
    // Pressing Uninstall and then Exit.
    const RunResult run = machine.Program({}, "UNINSTALL,EXIT");
    // The flag is lifted straight after the run, before any check, so the folder can again have
    // entries made and removed.
    std::system(("chattr -i " + talvun_scenario::Quoted(machine.root())).c_str());
    // Coastlines still go because the drives below stay writable; the uninstall entry cannot be
    // removed, and for that reason the settings file is kept.
    EXPECT_EQ(run.OutLines(), (std::vector<std::string>{"UNINSTALLED: TALVEN Coastlines",
                                                        "Unable to remove TALVEN Program Group",
                                                        "TALVEN Software Folder Not Removed (non-empty)",
                                                        "Unable to remove TALVEN Uninstall Entry",
                                                        "TALVEN Initialization File Kept (registry not cleaned)",
                                                        kIncomplete}));
    // The registry file is byte for byte as before the run.
    EXPECT_EQ(machine.RegistryFile(), registry);
    // Kept byte for byte but for the run's stamp.
    const std::string kept = machine.Read("C:\\WINDOWS\\talven_.ini");
    // rfind at position 0 returns 0 only when the text starts with the prefix: the original first
    // two lines, then a DATETIME stamp.
    EXPECT_EQ(kept.rfind("[General]\r\nVERSION=4.0 \r\nDATETIME=", 0), 0u) << kept;
    // The [Path] lines after the stamp are unchanged.
    EXPECT_TRUE(kept.ends_with("\r\n[Path]\r\nCOAST=C:\\TALVEN\\COAST\\\r\n")) << kept;
}

// A machine on a small file system that is full: nothing can be written, and what was there
// stays whole.
TEST(TalvunFileSystem, FullDiskLeavesEveryFileWhole) {
    LinuxOnly("the registry lives in Wine's prefix there");
    Machine machine;
    // A 256 KiB tmpfs is mounted over the machine folder before anything is laid out, so every
    // machine file lies on it; mounting needs root, else the test is skipped.
    if (::mount("tmpfs", machine.root().c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here (it needs root)";
    machine.MachineIni(kMachineIni);
    // An empty GROUP value.
    const std::string settings = "[General]\r\nVERSION=4.0\r\n[Path]\r\nGROUP=\r\n";
    machine.File("C:\\WINDOWS\\talven_.ini", settings);
    machine.RegistryText("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN]\r\n"
                         "\"DisplayName\"=\"TALVEN\"\r\n\r\n");
    // A snapshot of the registry file, taken before the disk is filled.
    const std::string registry = machine.RegistryFile();
    {
        // Writes 4096-byte blocks until a write fails, which happens when the tmpfs is full; the
        // scope closes the stream before the run.
        std::ofstream filler(machine.root() + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {}
    }
    const RunResult run = machine.Program({}, "UNINSTALL,EXIT");
    // Both files are read before unmounting, since the unmount takes away everything written on
    // the tmpfs.
    const std::string settings_after = machine.Read("C:\\WINDOWS\\talven_.ini");
    const std::string registry_after = machine.RegistryFile();
    ::umount(machine.root().c_str());
    // Nothing can be written: the entry is not removed and the settings file is kept, with no
    // component line.
    EXPECT_EQ(run.OutLines(), (std::vector<std::string>{"Unable to remove TALVEN Program Group",
                                                        "TALVEN Software Folder Not Removed (non-empty)",
                                                        "Unable to remove TALVEN Uninstall Entry",
                                                        "TALVEN Initialization File Kept (registry not cleaned)",
                                                        kIncomplete}));
    // Both files are whole, not truncated by a failed rewrite.
    EXPECT_EQ(settings_after, settings);
    EXPECT_EQ(registry_after, registry);
}

// A link named registry.reg.new beside the registry file leads to an outside file; writing the
// registry must not write through it.
TEST(TalvunFileSystem, RegistryWriteNeverFollowsALinkBesideIt) {
    LinuxOnly("the registry lives in Wine's prefix there");
    Machine machine;
    machine.MachineIni(kMachineIni);
    test_support::TempFolder outside;
    Sentinels sentinels;
    sentinels.Add(outside.path() + "/victim.txt", "theirs");
    // The link is made before the run, so it is already in place when the registry is written.
    fs::create_symlink(outside.path() + "/victim.txt", machine.root() + "/registry.reg.new");
    machine.File("C:\\WINDOWS\\talven_.ini", "[General]\r\nVERSION=4.0\r\n");
    machine.RegistryText("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN]\r\n\r\n");
    const RunResult run = machine.Run("UNINSTALL");
    sentinels.ExpectUnchanged();
    // The key is gone, so the registry was still rewritten, though not through the link.
    EXPECT_FALSE(machine.Registry().key_exists(platform::RegistryRoot::LocalMachine,
                                               "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN"));
}

}  // namespace
