/*
 * Tests the component-removal routines against an emulated Windows machine whose drives are
 * folders in a temporary directory, so the host path "C/T/x" is "C:\T\x" to the code under test.
 * Each fixture test lays out its files and sets read-only modes, emulated DOS attributes or host
 * symlinks. It then calls Open, which hands the emulated services to the code. SetUp refills the
 * component table, clears the shared run state and routes removal messages into a Lines list. The
 * tests then compare that list, the files left on disk and the run state's FolderRefused flag.
 */
#include "talvun/component_removal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "platform/emulated/dos_attributes.h"
#include "platform/emulated/emulated_machine.h"
#include "talvun/component_table.h"
#include "talvun/folder_safety.h"
#include "talvun/platform_services.h"
#include "talvun/run_state.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace talvun;
namespace file_attr = platform::file_attr;

// Keeps every message line handed to Add, in order, so a test can compare the whole output of
// several removal calls with one expected vector.
class Lines final : public MessageList {
public:
    void Add(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

class ComponentRemovalTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillComponentTable();
        // Clears the shared run state so that a FolderRefused set by an earlier test cannot
        // satisfy or spoil the checks of this one.
        CurrentRun() = RunState{};
        BindMessageList(&list);
    }
    // Unbinds the list before the fixture, and with it the list, is destroyed.
    void TearDown() override { BindMessageList(nullptr); }

    // Builds the emulated machine over the files laid out so far. It then passes the machine's
    // files, registry and system services, together with the recording dialogs, to a
    // ScopedPlatform that the fixture keeps alive in bound.
    void Open() {
        machine = std::make_unique<platform::EmulatedMachine>(folder.path());
        bound = std::make_unique<ScopedPlatform>(
            PlatformServices{&machine->files(), &machine->registry(), &machine->system(), &dialogs});
    }
    // Mode 0444 sets the read-only state the host filesystem itself keeps, unlike Attributes,
    // which stores the emulated DOS bits.
    void ReadOnly(const std::string& relative) const { ::chmod(folder.at(relative).c_str(), 0444); }
    // Stores the DOS attribute mask beside the file; the test fails at once when the host
    // filesystem cannot hold extended attributes.
    void Attributes(const std::string& relative, std::uint32_t mask) const {
        ASSERT_TRUE(platform::write_dos_attributes(folder.at(relative), mask)) << "no extended attributes here";
    }
    // Creates a host symlink at the relative path, pointing at target, so the tests can check that
    // removal never follows it.
    void Link(const std::string& target, const std::string& relative) const {
        std::filesystem::create_symlink(target, folder.at(relative));
    }
    bool Exists(const std::string& relative) const { return folder.exists(relative); }

    test_support::TempFolder folder;
    test_support::TempFolder outside;
    test_support::RecordingDialogs dialogs;
    Lines list;
    std::unique_ptr<platform::EmulatedMachine> machine;
    std::unique_ptr<ScopedPlatform> bound;
};

// The cases show that both backslash and slash separate names. One trailing separator is dropped
// ("C:\a\tlvn\" gives "tlvn"), but two leave an empty name. A path without a separator is returned
// whole, and case is kept.
TEST(LastFolderName, TakesTheTextAfterTheLastSeparator) {
    struct Case { const char* path; const char* name; };
    const Case cases[] = {
        {"C:\\a\\tlvn\\", "tlvn"}, {"C:\\a\\TLVN", "TLVN"}, {"C:\\a/b", "b"}, {"tlvn", "tlvn"},
        {"tlvn\\\\", ""},          {"C:\\", "C:"},          {"", ""},         {"\\", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LastFolderName(c.path), c.name) << c.path;
}

// Read-only and hidden files are both deleted, and the name matches without regard to case
// ("LOCKED.EXE" finds locked.exe). A missing file and a folder whose name looks like a file both
// return false, and the folder stays.
TEST_F(ComponentRemovalTest, ForcedDeletionClearsReadOnlyOnly) {
    folder.write("C/T/locked.exe", "x");
    folder.write("C/T/hidden.exe", "x");
    folder.make_folder("C/T/sub.exe");
    ReadOnly("C/T/locked.exe");
    Attributes("C/T/hidden.exe", file_attr::kHidden);
    Open();
    EXPECT_TRUE(DeleteFileForced("C:\\T\\LOCKED.EXE"));
    EXPECT_TRUE(DeleteFileForced("C:\\T\\hidden.exe"));
    EXPECT_FALSE(DeleteFileForced("C:\\T\\missing.exe"));
    EXPECT_FALSE(DeleteFileForced("C:\\T\\sub.exe"));
    EXPECT_FALSE(Exists("C/T/locked.exe"));
    EXPECT_FALSE(Exists("C/T/hidden.exe"));
    EXPECT_TRUE(Exists("C/T/sub.exe"));
}

TEST_F(ComponentRemovalTest, ForcedDeletionRemovesALinkButNotWhatItPointsTo) {
    // The target is made read-only so that any clearing of the read-only state through the link
    // would show up in the mode checked at the end.
    outside.write("kept.exe", "x");
    ::chmod(outside.at("kept.exe").c_str(), 0444);
    folder.make_folder("C/T");
    Link(outside.at("kept.exe"), "C/T/link.exe");
    Open();
    EXPECT_TRUE(DeleteFileForced("C:\\T\\link.exe"));
    EXPECT_FALSE(Exists("C/T/link.exe"));
    struct stat info {};
    ASSERT_EQ(::stat(outside.at("kept.exe").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

// Inside a program group, plain, hidden and system files go. A read-only file and a subfolder
// stay, so the folder itself cannot be removed.
TEST_F(ComponentRemovalTest, EmptyingAFolderLeavesReadOnlyFilesAndSubfolders) {
    const std::string group = "C/Documents and Settings/ann/Start Menu/Programs/TALVEN";
    folder.write(group + "/a.lnk", "x");
    folder.write(group + "/hidden.lnk", "x");
    folder.write(group + "/system.ini", "x");
    folder.write(group + "/locked.lnk", "x");
    folder.write(group + "/Sub/inner.lnk", "x");
    Attributes(group + "/hidden.lnk", file_attr::kHidden);
    Attributes(group + "/system.ini", file_attr::kSystem);
    ReadOnly(group + "/locked.lnk");
    Open();
    const std::string windowsGroup = "C:\\Documents and Settings\\ann\\Start Menu\\Programs\\TALVEN";
    EXPECT_FALSE(EmptyAndRemoveFolder(windowsGroup));
    for (const char* gone : {"/a.lnk", "/hidden.lnk", "/system.ini"}) EXPECT_FALSE(Exists(group + gone)) << gone;
    for (const char* kept : {"/locked.lnk", "/Sub/inner.lnk"}) EXPECT_TRUE(Exists(group + kept)) << kept;
    ::chmod(folder.at(group + "/locked.lnk").c_str(), 0644);
    std::filesystem::remove_all(folder.at(group + "/Sub"));
    // Once the read-only file is writable and the subfolder is gone, the same folder, now spelled
    // with a final backslash, is emptied and removed.
    EXPECT_TRUE(EmptyAndRemoveFolder(windowsGroup + "\\"));
    EXPECT_FALSE(Exists(group));
    EXPECT_FALSE(EmptyAndRemoveFolder(windowsGroup + "\\"));  // no longer there
    // The group of the Windows 95 family lies in the Windows folder, below its Start Menu.
    folder.write("C/WINDOWS/Start Menu/Programs/TALVEN/a.lnk", "x");
    // A group below the Windows folder's own Start Menu is still accepted, because it lies below a
    // Start Menu\Programs folder.
    EXPECT_TRUE(EmptyAndRemoveFolder("C:\\WINDOWS\\Start Menu\\Programs\\TALVEN\\"));
    EXPECT_FALSE(Exists("C/WINDOWS/Start Menu/Programs/TALVEN"));
}

TEST_F(ComponentRemovalTest, EmptyingRefusesEverythingButAProgramGroup) {
    folder.write("C/root.txt", "x");
    folder.write("C/WINDOWS/win.ini", "x");
    folder.write("C/WINDOWS/system32/kernel32.dll", "x");
    folder.write("C/Group/file.lnk", "x");
    folder.write("C/Documents and Settings/ann/Start Menu/Programs/Other.lnk", "x");
    folder.write("C/Documents and Settings/All Users/Start Menu/Programs/Other.lnk", "x");
    folder.write("C/Real/Start Menu/Programs/file.txt", "x");
    outside.write("file.txt", "x");
    Link(outside.path(), "C/Real/Start Menu/Programs/Linked");
    folder.write("work/Start Menu/Programs/TALVEN/here.txt", "x");
    Open();
    const std::string current = std::filesystem::current_path().string();
    // With the current folder set to work, a relative spelling would reach work/Start
    // Menu/Programs/TALVEN if it were resolved; the kept here.txt shows it is refused instead.
    std::filesystem::current_path(folder.at("work"));
    // The refused values are roots, relative paths, the Windows folder and system32, folders
    // outside any Start Menu\Programs, and the Programs folders themselves, in either case. Also
    // refused are a Programs subfolder that is a symlink to the outside folder and a ".." step
    // through that link.
    for (const char* refused : {"", "\\", "C:\\", "C:", "Start Menu\\Programs\\TALVEN\\",
                                ".\\Start Menu\\Programs\\TALVEN", "C:\\WINDOWS\\", "C:\\WINDOWS\\system32\\",
                                "C:\\Group\\", "C:\\Documents and Settings\\ann\\Start Menu\\Programs\\",
                                "c:\\documents and settings\\all users\\start menu\\programs",
                                "C:\\Real\\Start Menu\\Programs\\Linked\\",
                                "C:\\Real\\Start Menu\\Programs\\Linked\\..\\"})
        EXPECT_FALSE(EmptyAndRemoveFolder(refused)) << refused;
    // Restores the previous current folder before the checks, so later tests run in the usual
    // place.
    std::filesystem::current_path(current);
    for (const char* kept : {"C/root.txt", "C/WINDOWS/win.ini", "C/WINDOWS/system32/kernel32.dll", "C/Group/file.lnk",
                             "C/Documents and Settings/ann/Start Menu/Programs/Other.lnk",
                             "C/Documents and Settings/All Users/Start Menu/Programs/Other.lnk",
                             "C/Real/Start Menu/Programs/file.txt", "work/Start Menu/Programs/TALVEN/here.txt"})
        EXPECT_TRUE(Exists(kept)) << kept;
    EXPECT_TRUE(outside.exists("file.txt"));
}

// Only the plain file in component 1's folder is removed. The symlinked file and the symlinked
// help folder stay where they are, and so do their targets outside.
TEST_F(ComponentRemovalTest, ComponentListingNeverFollowsLinks) {
    outside.write("victim.exe", "x");
    outside.write("help/manual.hlp", "x");
    folder.write("C/TALVEN/talven.exe", "x");
    Link(outside.at("victim.exe"), "C/TALVEN/linked.exe");
    Link(outside.at("help"), "C/TALVEN/help");
    Open();
    RemoveComponentFiles(1, "C:\\TALVEN\\");
    EXPECT_EQ(list.lines, std::vector<std::string>{"UNINSTALLED: TALVEN Software"});
    EXPECT_FALSE(Exists("C/TALVEN/talven.exe"));
    EXPECT_TRUE(Exists("C/TALVEN/linked.exe"));
    EXPECT_TRUE(Exists("C/TALVEN/help"));
    EXPECT_TRUE(outside.exists("victim.exe"));
    EXPECT_TRUE(outside.exists("help/manual.hlp"));
}

// When the component folder is itself a symlink, every component pointing at it is refused,
// whatever its case or final backslash, and nothing outside is deleted.
TEST_F(ComponentRemovalTest, ComponentFolderThatIsALinkDeletesNothing) {
    outside.write("victim.exe", "x");
    outside.write("trkven.inv", "x");
    folder.make_folder("C");
    Link(outside.path(), "C/TALVEN");
    Open();
    RemoveComponentFiles(1, "C:\\TALVEN\\");
    RemoveComponentFiles(3, "C:\\talven");
    EXPECT_EQ(list.lines, (std::vector<std::string>{"No Uninstall (Invalid Folder): TALVEN Software",
                                                    "No Uninstall (Invalid Folder): Ship Track Geophysics Inventory"}));
    EXPECT_TRUE(outside.exists("victim.exe"));
    EXPECT_TRUE(outside.exists("trkven.inv"));
}

// Component 4's index file is left when it carries the hidden or the system attribute, in any case
// of its name, but a read-only copy is deleted.
TEST_F(ComponentRemovalTest, HiddenOrSystemVolumeIndexIsLeft) {
    folder.write("C/HIDDEN/hydven.ccd", "x");
    folder.write("C/SYSTEM/HYDVEN.CCD", "x");
    folder.write("C/PLAIN/hydven.ccd", "x");
    Attributes("C/HIDDEN/hydven.ccd", file_attr::kHidden);
    Attributes("C/SYSTEM/HYDVEN.CCD", file_attr::kSystem);
    ReadOnly("C/PLAIN/hydven.ccd");
    Open();
    for (const char* component : {"C:\\HIDDEN\\", "C:\\SYSTEM\\", "C:\\PLAIN\\"}) RemoveComponentFiles(4, component);
    EXPECT_TRUE(Exists("C/HIDDEN/hydven.ccd"));
    EXPECT_TRUE(Exists("C/SYSTEM/HYDVEN.CCD"));
    EXPECT_FALSE(Exists("C/PLAIN/hydven.ccd"));
}

TEST_F(ComponentRemovalTest, InvalidFoldersDeleteNothingAndSaySo) {
    folder.write("C/talven.exe", "x");
    folder.write("C/WINDOWS/talven.exe", "x");
    folder.write("UNC/srv/share/talven.exe", "x");
    Open();
    // The six values are empty, a drive root, the Windows folder, a relative path, a path with
    // "..", and a network share root. Each adds one refusal message and deletes nothing.
    for (const char* folderValue : {"", "C:\\", "C:\\WINDOWS\\", "TALVEN\\", "C:\\X\\..\\", "\\\\srv\\share\\"})
        RemoveComponentFiles(1, folderValue);
    EXPECT_EQ(list.lines, std::vector<std::string>(6, "No Uninstall (Invalid Folder): TALVEN Software"));
    EXPECT_TRUE(dialogs.boxes.empty());  // no network question for a share root
    for (const char* kept : {"C/talven.exe", "C/WINDOWS/talven.exe", "UNC/srv/share/talven.exe"})
        EXPECT_TRUE(Exists(kept)) << kept;
}

// The cases show system32, Fonts (spelled with a trailing dot), anything under Profiles, profile
// roots, My Documents and an All Users Desktop refused. WINDOWS.OLD, subfolders of My Documents or
// Application Data, and C:\Users itself are cleaned.
TEST_F(ComponentRemovalTest, SystemAndPersonalFoldersAreInvalidComponentFolders) {
    struct Case {
        const char* folder;  // a Windows path; the test puts talven.exe into it
        bool cleaned;
    };
    const Case cases[] = {
        {"C:\\WINDOWS\\system32\\", false},
        {"c:\\windows.\\Fonts", false},
        {"C:\\WINDOWS\\Profiles\\ann\\TALVEN\\", false},
        {"D:\\WINDOWS\\Profiles\\ann\\", false},
        {"C:\\Documents and Settings\\ann\\", false},
        {"C:\\Documents and Settings\\ann\\My Documents\\", false},
        {"C:\\Documents and Settings\\All Users\\Desktop", false},
        {"D:\\Users\\bob\\Documents\\", false},
        {"C:\\WINDOWS.OLD\\", true},
        {"C:\\Documents and Settings\\ann\\My Documents\\TALVEN\\", true},
        {"C:\\Documents and Settings\\ann\\Application Data\\TALVEN\\", true},
        {"C:\\Users\\", true},
    };
    for (const auto& c : cases) {
        std::string relative = c.folder;
        // Turns the Windows spelling into the host path by uppercasing the drive letter and
        // replacing "X:\" with "X/": "c:\windows.\Fonts" becomes "C/windows./Fonts" once the
        // backslashes are swapped.
        relative.replace(0, 3, std::string(1, static_cast<char>(std::toupper(relative[0]))) + "/");
        for (char& ch : relative)
            if (ch == '\\') ch = '/';
        folder.write(relative + "/talven.exe", "x");
    }
    Open();
    for (const auto& c : cases) {
        list.lines.clear();
        RemoveComponentFiles(1, c.folder);
        EXPECT_EQ(list.lines, std::vector<std::string>{c.cleaned ? "UNINSTALLED: TALVEN Software"
                                                                 : "No Uninstall (Invalid Folder): TALVEN Software"})
            << c.folder;
        // Asks the emulated machine itself, so the Windows spelling (any case or trailing dot)
        // resolves just as it does for the code under test.
        EXPECT_EQ(machine->files().exists(WithFinalBackslash(c.folder) + "talven.exe"), !c.cleaned) << c.folder;
    }
    // At least one refused value named a folder, so the run remembers that a folder was refused.
    EXPECT_TRUE(CurrentRun().FolderRefused);
}

TEST_F(ComponentRemovalTest, OnlyARefusedValueThatNamesAFolderKeepsTheSettingsFile) {
    Open();
    // An empty value is refused with a message but leaves FolderRefused unset; the relative value
    // "COAST\" names a folder and sets it.
    RemoveComponentFiles(2, "");
    EXPECT_EQ(list.lines, std::vector<std::string>{"No Uninstall (Invalid Folder): TALVEN Coastlines"});
    EXPECT_FALSE(CurrentRun().FolderRefused);
    RemoveComponentFiles(2, "COAST\\");
    EXPECT_TRUE(CurrentRun().FolderRefused);
}

// A cdrven.vol file in the folder above the component folder marks it as a copy of the medium.
// Both spellings are reported that way, and the inventory file stays.
TEST_F(ComponentRemovalTest, CopyOfTheMediumIsRecognisedWithOrWithoutFinalBackslash) {
    folder.write("D/Media/cdrven.vol", "");
    folder.write("D/Media/TLVN/hydcst.inv", "x");
    Open();
    RemoveComponentFiles(4, "D:\\Media\\TLVN\\");
    RemoveComponentFiles(4, "D:\\Media\\tlvn");
    EXPECT_EQ(list.lines, std::vector<std::string>(2, "No Uninstall (Copy of CD/DVD): Coastal Hydrographic Surveys Inventory"));
    EXPECT_TRUE(Exists("D/Media/TLVN/hydcst.inv"));
}

// The value has no final backslash; the file named "TALVENtrkven.inv" beside the folder stays.
// This shows that a separator is added before the file name is joined.
TEST_F(ComponentRemovalTest, FolderWithoutFinalBackslashIsCleanedInsideNotBeside) {
    folder.write("C/TALVENtrkven.inv", "beside");
    folder.write("C/TALVEN/trkven.inv", "inside");
    Open();
    RemoveComponentFiles(3, "C:\\TALVEN");
    EXPECT_TRUE(Exists("C/TALVENtrkven.inv"));
    EXPECT_FALSE(Exists("C/TALVEN/trkven.inv"));
}

}  // namespace
