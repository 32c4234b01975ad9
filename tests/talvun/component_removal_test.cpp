/*
 * Tests talvun's removal of installed components on an emulated machine whose drives are folders
 * under a temporary directory, so the native "C/T/locked.exe" is seen as "C:\T\locked.exe". The
 * fixture lays out files, read-only modes, DOS attributes and symbolic links, opens the machine,
 * and then drives RemoveComponentFiles, DeleteFileForced and EmptyAndRemoveFolder. Each test
 * checks the report lines, the run's folder_refused flag and which files survive. A second
 * temporary folder outside the machine serves as a link target, proving that nothing outside the
 * machine is touched.
 */
#include "talvun/component_removal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "platform/emulated/dos_attributes.h"
#include "talvun/folder_safety.h"
#include "tests/talvun/support/machine_context.h"

namespace {

using namespace talvun;
namespace file_attr = platform::file_attr;

class ComponentRemovalTest : public ::testing::Test {
protected:
    void Open() { machine.Open(); }
    // Removes a component, keeping its line as the run would show it.
    void Remove(Component component, const std::string& folder_value) {
        // Nothing is recorded when RemoveComponentFiles returns no line.
        if (const auto line = RemoveComponentFiles(machine.context(), component, folder_value)) lines.push_back(*line);
    }
    bool DeleteForced(const std::string& folder_path, const std::string& name) {
        return DeleteFileForced(machine.machine().files(), folder_path, name);
    }
    bool EmptyAndRemove(const std::string& group) { return EmptyAndRemoveFolder(machine.context().machine, group); }
    // Mode 0444 is the native form of read-only that forced deletion clears and folder emptying
    // leaves alone.
    void ReadOnly(const std::string& relative) const { ::chmod(folder.at(relative).c_str(), 0444); }
    void Attributes(const std::string& relative, std::uint32_t mask) const {
        // Hidden and system flags are kept in extended attributes, so the test cannot proceed on a
        // file system without them; the ASSERT only returns from this helper.
        ASSERT_TRUE(platform::write_dos_attributes(folder.at(relative), mask)) << "no extended attributes here";
    }
    void Link(const std::string& target, const std::string& relative) const {
        std::filesystem::create_symlink(target, folder.at(relative));
    }
    bool Exists(const std::string& relative) const { return folder.exists(relative); }

    test_support::MachineContext machine;
    const test_support::TempFolder& folder = machine.folder;
    const test_support::RecordingDialogs& dialogs = machine.dialogs;
    // Lies outside the emulated drives, so anything in it must survive every call.
    test_support::TempFolder outside;
    std::vector<std::string> lines;
};

// Only one final separator is dropped, and both slash kinds count: "tlvn\\" with two backslashes
// gives "" and "C:\" gives "C:".
TEST(LastFolderName, TakesTheTextAfterTheLastSeparator) {
    struct Case { const char* path; const char* name; };
    const Case cases[] = {
        {"C:\\a\\tlvn\\", "tlvn"}, {"C:\\a\\TLVN", "TLVN"}, {"C:\\a/b", "b"}, {"tlvn", "tlvn"},
        {"tlvn\\\\", ""},          {"C:\\", "C:"},          {"", ""},         {"\\", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LastFolderName(c.path), c.name) << c.path;
}

TEST_F(ComponentRemovalTest, ForcedDeletionClearsReadOnlyAndTakesOrdinaryFilesOnly) {
    folder.write("C/T/locked.exe", "x");
    folder.write("C/T/hidden.exe", "x");
    folder.make_folder("C/T/sub.exe");
    // On the host a backslash is an ordinary character, so this file is literally named
    // "..\victim.exe" inside T and must be refused rather than resolved to C\victim.exe.
    folder.write("C/T/..\\victim.exe", "odd");
    folder.write("C/victim.exe", "x");
    outside.write("kept.exe", "x");
    ::chmod(outside.at("kept.exe").c_str(), 0444);
    Link(outside.at("kept.exe"), "C/T/link.exe");
    ReadOnly("C/T/locked.exe");
    Attributes("C/T/hidden.exe", file_attr::kHidden);
    Open();
    // The name matches case-insensitively, and the read-only mode does not stop the deletion.
    EXPECT_TRUE(DeleteForced("C:\\T\\", "LOCKED.EXE"));
    // Refused in turn are a hidden file, a missing one, a folder, a name that climbs out, a link,
    // "..", and the empty name.
    for (const char* refused : {"hidden.exe", "missing.exe", "sub.exe", "..\\victim.exe", "link.exe", "..", ""})
        EXPECT_FALSE(DeleteForced("C:\\T\\", refused)) << refused;
    EXPECT_FALSE(Exists("C/T/locked.exe"));
    for (const char* kept : {"C/T/hidden.exe", "C/T/sub.exe", "C/T/..\\victim.exe", "C/victim.exe", "C/T/link.exe"})
        EXPECT_TRUE(Exists(kept)) << kept;
    struct stat info {};
    ASSERT_EQ(::stat(outside.at("kept.exe").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

TEST_F(ComponentRemovalTest, AFolderTheRulesWouldCleanMustHoldAKeyFile) {
    struct Case {
        Component component;
        const char* folder;      // relative to the machine
        const char* files;       // names laid into it, separated by '|'
        const char* line;
        bool cleaned;            // the first file is gone
    };
    // A folder with files the rules would delete is refused unless it holds a key file, such as
    // TALVEN.EXE or talvun.exe for the software; trkven01.cod alone is refused, while adding
    // trkven01.inv lets it go. Folders holding nothing the rules delete, such as C/Left and
    // C/Empty, still report UNINSTALLED.
    const Case cases[] = {
        {Component::Software, "C/Other", "readme.txt|tool.exe|engine.dll", "No Uninstall (Not a TALVEN Folder): TALVEN Software", false},
        {Component::Software, "C/Suite", "readme.txt|TALVEN.EXE", "UNINSTALLED: TALVEN Software", true},
        {Component::Software, "C/Uninst", "readme.txt|talvun.exe", "UNINSTALLED: TALVEN Software", true},
        {Component::Software, "C/Left", "notes.doc", "UNINSTALLED: TALVEN Software", false},
        {Component::Software, "C/Empty", "", "UNINSTALLED: TALVEN Software", false},
        {Component::TrackInventory, "C/Tracks", "trkven01.cod", "No Uninstall (Not a TALVEN Folder): Ship Track Geophysics Inventory", false},
        {Component::TrackInventory, "C/Tracks2", "trkven01.cod|trkven01.inv", "UNINSTALLED: Ship Track Geophysics Inventory", true},
        {Component::HydrographicInventory, "C/Hyd", "hydcst.arf|hydven.ccd", "UNINSTALLED: Coastal Hydrographic Surveys Inventory", true},
        {Component::Coastlines, "C/Coast", "world.b00", "UNINSTALLED: TALVEN Coastlines", true},
    };
    for (const auto& c : cases) {
        folder.make_folder(c.folder);
        // Splits the '|' list; an empty list writes no file, and the last name is the one without
        // a following bar.
        for (std::string_view rest = c.files; !rest.empty();) {
            const auto bar = rest.find('|');
            folder.write(std::string(c.folder) + "/" + std::string(rest.substr(0, bar)), "x");
            rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        }
    }
    Open();
    for (const auto& c : cases) {
        lines.clear();
        // The flag lives in the run state and stays set once raised, so it is cleared before each
        // case.
        machine.context().run.folder_refused = false;
        // Skipping "C/" turns "C/Other" into "C:\Other", a value without a final backslash.
        std::string windows = std::string("C:\\") + (c.folder + 2);
        Remove(c.component, windows);
        EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.folder;
        // Only a "Not a TALVEN" line raises the refusal flag; UNINSTALLED and the other refusals
        // leave it clear.
        EXPECT_EQ(machine.context().run.folder_refused, std::string(c.line).find("Not a TALVEN") != std::string::npos)
            << c.folder;
        // The first file stands for the folder's contents; C/Empty has none to check.
        const std::string first = std::string(c.files).substr(0, std::string(c.files).find('|'));
        if (!first.empty()) {
            EXPECT_EQ(Exists(std::string(c.folder) + "/" + first), !c.cleaned) << c.folder;
        }
    }
}

TEST_F(ComponentRemovalTest, EmptyingAFolderLeavesReadOnlyFilesAndSubfolders) {
    const std::string group = "C/Documents and Settings/ann/Start Menu/Programs/TALVEN";
    folder.write(group + "/TALVEN Search.lnk", "x");
    folder.write(group + "/hidden.lnk", "x");
    folder.write(group + "/system.ini", "x");
    folder.write(group + "/Grid Converter.lnk", "x");
    folder.write(group + "/Sub/inner.lnk", "x");
    Attributes(group + "/hidden.lnk", file_attr::kHidden);
    Attributes(group + "/system.ini", file_attr::kSystem);
    ReadOnly(group + "/Grid Converter.lnk");
    Open();
    const std::string windows_group = "C:\\Documents and Settings\\ann\\Start Menu\\Programs\\TALVEN";
    // Ordinary, hidden and system files go, but the read-only shortcut and the subfolder stay, so
    // the folder remains and the call reports false.
    EXPECT_FALSE(EmptyAndRemove(windows_group));
    for (const char* gone : {"/TALVEN Search.lnk", "/hidden.lnk", "/system.ini"}) EXPECT_FALSE(Exists(group + gone)) << gone;
    for (const char* kept : {"/Grid Converter.lnk", "/Sub/inner.lnk"}) EXPECT_TRUE(Exists(group + kept)) << kept;
    ::chmod(folder.at(group + "/Grid Converter.lnk").c_str(), 0644);
    std::filesystem::remove_all(folder.at(group + "/Sub"));
    // Once the leftovers are writable or gone, the same folder, now given with a final backslash,
    // is removed and the call reports true.
    EXPECT_TRUE(EmptyAndRemove(windows_group + "\\"));
    EXPECT_FALSE(Exists(group));
    EXPECT_FALSE(EmptyAndRemove(windows_group + "\\"));  // no longer there
    // The group of the Windows 95 family lies in the Windows folder, below its Start Menu.
    folder.write("C/WINDOWS/Start Menu/Programs/TALVEN/Grid Converter.lnk", "x");
    EXPECT_TRUE(EmptyAndRemove("C:\\WINDOWS\\Start Menu\\Programs\\TALVEN\\"));
    EXPECT_FALSE(Exists("C/WINDOWS/Start Menu/Programs/TALVEN"));
}

// Every value that is not a program group below a Start Menu's Programs folder is refused,
// including Programs itself, an All Users path in lower case, paths through a link, and other
// groups below Programs, whether they hold shortcuts or the user's own files.
TEST_F(ComponentRemovalTest, EmptyingRefusesEverythingButAProgramGroup) {
    folder.write("C/root.txt", "x");
    folder.write("C/WINDOWS/win.ini", "x");
    folder.write("C/WINDOWS/system32/kernel32.dll", "x");
    folder.write("C/Group/file.lnk", "x");
    folder.write("C/Documents and Settings/ann/Start Menu/Programs/Other.lnk", "x");
    folder.write("C/Documents and Settings/All Users/Start Menu/Programs/Other.lnk", "x");
    folder.write("C/Real/Start Menu/Programs/file.txt", "x");
    outside.write("file.txt", "x");
    // Programs\Linked leads outside the machine, so the values passing through it must not reach
    // file.txt.
    Link(outside.path(), "C/Real/Start Menu/Programs/Linked");
    folder.write("work/Start Menu/Programs/TALVEN/here.txt", "x");
    // Another program's group, and a folder of the user's, below the Programs folder.
    folder.write("C/Documents and Settings/ann/Start Menu/Programs/Accessories/Notepad.lnk", "x");
    folder.write("C/Documents and Settings/ann/Start Menu/Programs/Notes/my-notes.txt", "x");
    Open();
    const std::string current = std::filesystem::current_path().string();
    // With the working directory at work, a relative value honoured as given would land on
    // work/Start Menu/Programs/TALVEN, which must survive.
    std::filesystem::current_path(folder.at("work"));
    for (const char* refused : {"", "\\", "C:\\", "C:", "Start Menu\\Programs\\TALVEN\\",
                                ".\\Start Menu\\Programs\\TALVEN", "C:\\WINDOWS\\", "C:\\WINDOWS\\system32\\",
                                "C:\\Group\\", "C:\\Documents and Settings\\ann\\Start Menu\\Programs\\",
                                "c:\\documents and settings\\all users\\start menu\\programs",
                                "C:\\Real\\Start Menu\\Programs\\Linked\\",
                                "C:\\Real\\Start Menu\\Programs\\Linked\\..\\",
                                "C:\\Real\\Start Menu\\Programs\\Linked/",
                                "C:\\Documents and Settings\\ann\\Start Menu\\Programs\\Accessories\\",
                                "C:\\Documents and Settings\\ann\\Start Menu\\Programs\\Notes"})
        EXPECT_FALSE(EmptyAndRemove(refused)) << refused;
    // The working directory is restored before the checks; the EXPECTs above never abort, so this
    // line is always reached.
    std::filesystem::current_path(current);
    for (const char* kept : {"C/root.txt", "C/WINDOWS/win.ini", "C/WINDOWS/system32/kernel32.dll", "C/Group/file.lnk",
                             "C/Documents and Settings/ann/Start Menu/Programs/Other.lnk",
                             "C/Documents and Settings/All Users/Start Menu/Programs/Other.lnk",
                             "C/Real/Start Menu/Programs/file.txt", "work/Start Menu/Programs/TALVEN/here.txt",
                             "C/Documents and Settings/ann/Start Menu/Programs/Accessories/Notepad.lnk",
                             "C/Documents and Settings/ann/Start Menu/Programs/Notes/my-notes.txt"})
        EXPECT_TRUE(Exists(kept)) << kept;
    EXPECT_TRUE(outside.exists("file.txt"));
}

// Links inside the component folder, both to a file and to a folder, are neither deleted nor
// listed through, while the real talven.exe beside them goes.
TEST_F(ComponentRemovalTest, ComponentListingNeverFollowsLinks) {
    outside.write("victim.exe", "x");
    outside.write("help/manual.hlp", "x");
    folder.write("C/TALVEN/talven.exe", "x");
    Link(outside.at("victim.exe"), "C/TALVEN/linked.exe");
    Link(outside.at("help"), "C/TALVEN/help");
    Open();
    Remove(Component::Software, "C:\\TALVEN\\");
    EXPECT_EQ(lines, std::vector<std::string>{"UNINSTALLED: TALVEN Software"});
    EXPECT_FALSE(Exists("C/TALVEN/talven.exe"));
    EXPECT_TRUE(Exists("C/TALVEN/linked.exe"));
    EXPECT_TRUE(Exists("C/TALVEN/help"));
    EXPECT_TRUE(outside.exists("victim.exe"));
    EXPECT_TRUE(outside.exists("help/manual.hlp"));
}

TEST_F(ComponentRemovalTest, ComponentFolderThatIsALinkDeletesNothing) {
    outside.write("victim.exe", "x");
    outside.write("trkven.inv", "x");
    // The drive folder must exist before the link can be made inside it.
    folder.make_folder("C");
    Link(outside.path(), "C/TALVEN");
    Open();
    Remove(Component::Software, "C:\\TALVEN\\");
    // The lower-case value without a final backslash still reaches the same link and is refused
    // the same way.
    Remove(Component::TrackInventory, "C:\\talven");
    EXPECT_EQ(lines, (std::vector<std::string>{"No Uninstall (Invalid Folder): TALVEN Software",
                                                    "No Uninstall (Invalid Folder): Ship Track Geophysics Inventory"}));
    EXPECT_TRUE(outside.exists("victim.exe"));
    EXPECT_TRUE(outside.exists("trkven.inv"));
}

// A volume index file with the hidden or system attribute is left, while a read-only one is
// deleted.
TEST_F(ComponentRemovalTest, HiddenOrSystemVolumeIndexIsLeft) {
    folder.write("C/HIDDEN/hydven.ccd", "x");
    folder.write("C/SYSTEM/HYDVEN.CCD", "x");
    folder.write("C/PLAIN/hydven.ccd", "x");
    Attributes("C/HIDDEN/hydven.ccd", file_attr::kHidden);
    Attributes("C/SYSTEM/HYDVEN.CCD", file_attr::kSystem);
    ReadOnly("C/PLAIN/hydven.ccd");
    Open();
    for (const char* component : {"C:\\HIDDEN\\", "C:\\SYSTEM\\", "C:\\PLAIN\\"}) Remove(Component::HydrographicInventory, component);
    EXPECT_TRUE(Exists("C/HIDDEN/hydven.ccd"));
    EXPECT_TRUE(Exists("C/SYSTEM/HYDVEN.CCD"));
    EXPECT_FALSE(Exists("C/PLAIN/hydven.ccd"));
}

TEST_F(ComponentRemovalTest, InvalidFoldersDeleteNothingAndSaySo) {
    folder.write("C/talven.exe", "x");
    folder.write("C/WINDOWS/talven.exe", "x");
    folder.write("UNC/srv/share/talven.exe", "x");
    Open();
    // These are an empty value, a drive root, the Windows folder, a relative path, a path with
    // "..", and a network share root; each is refused.
    for (const char* folder_value : {"", "C:\\", "C:\\WINDOWS\\", "TALVEN\\", "C:\\X\\..\\", "\\\\srv\\share\\"})
        Remove(Component::Software, folder_value);
    EXPECT_EQ(lines, std::vector<std::string>(6, "No Uninstall (Invalid Folder): TALVEN Software"));
    // A share root is refused before any question about the network is asked.
    EXPECT_TRUE(dialogs.boxes.empty());  // no network question for a share root
    for (const char* kept : {"C/talven.exe", "C/WINDOWS/talven.exe", "UNC/srv/share/talven.exe"})
        EXPECT_TRUE(Exists(kept)) << kept;
}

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
        // Replaces the three-character drive prefix with the upper-cased drive letter and a slash,
        // so "c:\windows.\Fonts" becomes "C/windows.\Fonts" and then "C/windows./Fonts".
        relative.replace(0, 3, std::string(1, static_cast<char>(std::toupper(relative[0]))) + "/");
        for (char& ch : relative)
            if (ch == '\\') ch = '/';
        folder.write(relative + "/talven.exe", "x");
    }
    Open();
    for (const auto& c : cases) {
        lines.clear();
        Remove(Component::Software, c.folder);
        EXPECT_EQ(lines, std::vector<std::string>{c.cleaned ? "UNINSTALLED: TALVEN Software"
                                                                 : "No Uninstall (Invalid Folder): TALVEN Software"})
            << c.folder;
        // Checks through the machine's own view of the files; WithFinalBackslash turns
        // "c:\windows.\Fonts" into "c:\windows.\Fonts\" before the name is appended.
        EXPECT_EQ(machine.machine().files().exists(WithFinalBackslash(c.folder) + "talven.exe"), !c.cleaned) << c.folder;
    }
    // Refused cases raise the flag and the cleaned ones that follow never lower it.
    EXPECT_TRUE(machine.context().run.folder_refused);
}

TEST_F(ComponentRemovalTest, OnlyARefusedValueThatNamesAFolderKeepsTheSettingsFile) {
    Open();
    // An empty value is refused as an invalid folder but does not raise folder_refused; the
    // relative "COAST\" does.
    Remove(Component::Coastlines, "");
    EXPECT_EQ(lines, std::vector<std::string>{"No Uninstall (Invalid Folder): TALVEN Coastlines"});
    EXPECT_FALSE(machine.context().run.folder_refused);
    Remove(Component::Coastlines, "COAST\\");
    EXPECT_TRUE(machine.context().run.folder_refused);
}

TEST_F(ComponentRemovalTest, CopyOfTheMediumIsRecognisedWithOrWithoutFinalBackslash) {
    // A cdrven.vol file in the parent marks the folder as a copy of the medium, even though it is
    // empty.
    folder.write("D/Media/cdrven.vol", "");
    folder.write("D/Media/TLVN/hydcst.inv", "x");
    Open();
    Remove(Component::HydrographicInventory, "D:\\Media\\TLVN\\");
    Remove(Component::HydrographicInventory, "D:\\Media\\tlvn");
    EXPECT_EQ(lines, std::vector<std::string>(2, "No Uninstall (Copy of CD/DVD): Coastal Hydrographic Surveys Inventory"));
    EXPECT_TRUE(Exists("D/Media/TLVN/hydcst.inv"));
}

TEST_F(ComponentRemovalTest, FolderWithoutFinalBackslashIsCleanedInsideNotBeside) {
    // Appending the file name to "C:\TALVEN" without a separator would reach this file; the folder
    // must be cleaned as though a backslash followed it.
    folder.write("C/TALVENtrkven.inv", "beside");
    folder.write("C/TALVEN/trkven.inv", "inside");
    Open();
    Remove(Component::TrackInventory, "C:\\TALVEN");
    EXPECT_TRUE(Exists("C/TALVENtrkven.inv"));
    EXPECT_FALSE(Exists("C/TALVEN/trkven.inv"));
}

}  // namespace
