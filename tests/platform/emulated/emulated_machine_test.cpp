/*
 * Tests the emulated Windows machine, which maps drive letters and UNC paths onto folders under a
 * root, keeps file attributes in mode bits and an extended attribute, and holds its registry in a
 * .reg file. The fixture fills the root with files of mixed case and a machine.ini listing drive
 * kinds, then builds the machine on first use. Because of that, a test can add files such as
 * registry.reg, or a D folder, before the machine reads them. Each test works through the
 * WindowsFiles, WindowsSystem or Registry service and checks the host files directly.
 */
#include "platform/emulated/dos_attributes.h"
#include "platform/emulated/emulated_machine.h"
#include "platform/emulated/reg_file.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace {

using platform::file_attr::kDirectory;
using platform::file_attr::kHidden;
using platform::file_attr::kNormal;
using platform::file_attr::kReadOnly;
using platform::file_attr::kSystem;

class EmulatedMachineTest : public ::testing::Test {
protected:
    // The ini also has a drive key written in lower case with a colon and a drive of an unknown
    // kind, which the drive-type cases rely on.
    void SetUp() override {
        folder.write("machine.ini",
                     "[Machine]\nUserName=Ann\nPlatform=95\nVersion=4.90\n"
                     "[Drives]\nE=cdrom\nf:=NotReady\nG=remote\nH=bogus\n");
        folder.write("C/TALVEN/Prog.EXE", "program");
        folder.write("C/TALVEN/readme", "text");
        folder.write("C/TALVEN/help/a.hlp", "help");
        folder.write("E/TALVEN/disc.txt", "on the disc");
        folder.write("F/TALVEN/x.txt", "no medium");
        folder.write("UNC/server/share/TLVN/net.inv", "network");
    }

    platform::WindowsFiles& files() { return machine().files(); }
    // The machine is built on first use and then kept for the rest of the test.
    platform::EmulatedMachine& machine() {
        if (!machine_) machine_ = std::make_unique<platform::EmulatedMachine>(folder.path());
        return *machine_;
    }
    std::vector<std::string> Names(std::string_view pattern) {
        std::vector<std::string> names;
        for (const auto& found : files().list(pattern)) names.push_back(found.name);
        return names;
    }
    // On the host, a file without write permission is how the emulation shows a read-only file.
    void MakeReadOnly(const std::string& relative) { ::chmod(folder.at(relative).c_str(), 0444); }

    test_support::TempFolder folder;

private:
    std::unique_ptr<platform::EmulatedMachine> machine_;
};

// Each path part is matched without regard to case and takes the host spelling when a match
// exists. A part that matches nothing, such as "new folder", keeps its own spelling and any
// trailing separator. ".." cannot climb above the drive root, or above the share of a UNC path.
TEST_F(EmulatedMachineTest, PathsMapWithoutRegardToCaseAndStayOnTheirDrive) {
    const std::string root = folder.path();
    EXPECT_EQ(platform::map_windows_path(root, "c:\\talven\\PROG.exe"), root + "/C/TALVEN/Prog.EXE");
    EXPECT_EQ(platform::map_windows_path(root, "C:\\TALVEN\\new folder\\"), root + "/C/TALVEN/new folder/");
    EXPECT_EQ(platform::map_windows_path(root, "C:\\..\\..\\TALVEN\\.\\readme"), root + "/C/TALVEN/readme");
    EXPECT_EQ(platform::map_windows_path(root, "\\\\SERVER\\Share\\..\\..\\tlvn"), root + "/UNC/server/share/TLVN");
    EXPECT_EQ(platform::map_windows_path(root, "C:/TALVEN/help"), root + "/C/TALVEN/help");
    // Rooted without a drive: the drive of the current folder, C when that is not on the machine.
    EXPECT_EQ(platform::map_windows_path(root, "\\talven"), root + "/C/TALVEN");
}

// read_file gives an empty result for a folder. write_file creates a file that is missing but
// fails when its folder is missing.
TEST_F(EmulatedMachineTest, ExistenceAndContentFollowWindowsNames) {
    EXPECT_TRUE(files().file_exists("C:\\talven\\prog.exe"));
    EXPECT_FALSE(files().folder_exists("C:\\talven\\prog.exe"));
    EXPECT_TRUE(files().folder_exists("c:\\TALVEN\\HELP\\"));
    EXPECT_TRUE(files().exists("\\\\server\\SHARE\\tlvn\\NET.INV"));
    EXPECT_FALSE(files().exists(""));
    EXPECT_EQ(files().read_file("C:\\TALVEN\\README"), "text");
    EXPECT_FALSE(files().read_file("C:\\TALVEN\\help"));
    EXPECT_TRUE(files().write_file("C:\\TALVEN\\README", "new"));
    EXPECT_EQ(folder.read("C/TALVEN/readme"), "new");
    EXPECT_TRUE(files().write_file("C:\\TALVEN\\Fresh.ini", "x"));
    EXPECT_EQ(folder.read("C/TALVEN/Fresh.ini"), "x");
    EXPECT_FALSE(files().write_file("C:\\NOWHERE\\x.ini", "x"));
}

// Renaming is still allowed for a read-only file. Setting the attributes to zero clears read-only
// so that the delete succeeds.
TEST_F(EmulatedMachineTest, ReadOnlyFilesRefuseWritesAndDeletionsButNotRenaming) {
    MakeReadOnly("C/TALVEN/Prog.EXE");
    EXPECT_EQ(files().get_attributes("C:\\TALVEN\\Prog.EXE"), kReadOnly);
    EXPECT_FALSE(files().write_file("C:\\TALVEN\\Prog.EXE", "changed"));
    EXPECT_FALSE(files().delete_file("C:\\TALVEN\\Prog.EXE"));
    EXPECT_EQ(folder.read("C/TALVEN/Prog.EXE"), "program");
    EXPECT_TRUE(files().rename("C:\\TALVEN\\Prog.EXE", "C:\\TALVEN\\Renamed.exe"));
    EXPECT_TRUE(folder.exists("C/TALVEN/Renamed.exe"));
    EXPECT_TRUE(files().set_attributes("C:\\TALVEN\\Renamed.exe", 0));
    EXPECT_EQ(files().get_attributes("C:\\TALVEN\\Renamed.exe"), kNormal);
    EXPECT_TRUE(files().delete_file("C:\\TALVEN\\Renamed.exe"));
    EXPECT_FALSE(folder.exists("C/TALVEN/Renamed.exe"));
}

// The attribute text does not include read-only, which stays in the mode bits as MakeReadOnly sets
// it. A value placed directly on the file is read back through get_attributes. Clearing every flag
// removes the extended attribute entirely.
TEST_F(EmulatedMachineTest, HiddenAndSystemLiveInTheSambaAttribute) {
    ASSERT_TRUE(files().set_attributes("C:\\TALVEN\\readme", kHidden | kSystem | kReadOnly));
    char text[16] = {};
    const ssize_t size = ::getxattr(folder.at("C/TALVEN/readme").c_str(), "user.DOSATTRIB", text, sizeof text);
    EXPECT_EQ(std::string(text, size > 0 ? size : 0), "0x6");
    EXPECT_EQ(files().get_attributes("C:\\TALVEN\\readme"), kHidden | kSystem | kReadOnly);
    ::setxattr(folder.at("C/TALVEN/help/a.hlp").c_str(), "user.DOSATTRIB", "0x22", 4, 0);
    EXPECT_EQ(files().get_attributes("C:\\TALVEN\\help\\a.hlp"), kHidden);
    ASSERT_TRUE(files().set_attributes("C:\\TALVEN\\readme", 0));
    EXPECT_EQ(::getxattr(folder.at("C/TALVEN/readme").c_str(), "user.DOSATTRIB", text, sizeof text), -1);
    EXPECT_EQ(files().get_attributes("C:\\TALVEN\\readme"), kNormal);
}

// Names come back in case-insensitive order. As on DOS, "*.*" also matches a name with no dot,
// such as "trkven". A pattern that ends in a separator, or that names a missing folder, lists
// nothing.
TEST_F(EmulatedMachineTest, ListingMatchesWildcardsAndShowsEveryEntryWithItsAttributes) {
    folder.write("C/TALVEN/trkven01.INV", "");
    folder.write("C/TALVEN/trkven", "");
    folder.write("C/TALVEN/TrkVen.cod", "");
    EXPECT_EQ(Names("C:\\TALVEN\\*.*"),
              (std::vector<std::string>{"help", "Prog.EXE", "readme", "trkven", "TrkVen.cod", "trkven01.INV"}));
    EXPECT_EQ(Names("c:\\talven\\TRKVEN*.*"), (std::vector<std::string>{"trkven", "TrkVen.cod", "trkven01.INV"}));
    EXPECT_EQ(Names("C:\\TALVEN\\*.inv"), (std::vector<std::string>{"trkven01.INV"}));
    EXPECT_EQ(Names("C:\\TALVEN\\help\\*"), (std::vector<std::string>{"a.hlp"}));
    EXPECT_EQ(Names("C:\\MISSING\\*.*"), std::vector<std::string>{});
    EXPECT_EQ(Names("C:\\TALVEN\\"), std::vector<std::string>{});
    const auto entries = files().list("C:\\TALVEN\\h*");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].attributes, kDirectory);
}

// A folder that differs from an existing one only in case counts as existing. A drive root, a
// share root, an empty path or a lone separator is never removed. An empty folder whose mode lacks
// write permission is also not removed.
TEST_F(EmulatedMachineTest, FoldersAreCreatedAndRemovedOneLevelAtATime) {
    EXPECT_TRUE(files().create_folder("C:\\TALVEN\\Group"));
    EXPECT_FALSE(files().create_folder("c:\\talven\\group"));
    EXPECT_FALSE(files().create_folder("C:\\TALVEN\\a\\b"));
    EXPECT_FALSE(files().remove_folder("C:\\TALVEN\\help\\"));  // not empty
    EXPECT_TRUE(files().remove_folder("C:\\TALVEN\\GROUP\\"));
    EXPECT_FALSE(folder.exists("C/TALVEN/Group"));
    folder.make_folder("D");
    for (const char* root : {"C:\\", "D:", "\\\\server\\share\\", "", "\\"}) EXPECT_FALSE(files().remove_folder(root)) << root;
    EXPECT_TRUE(folder.exists("D"));
    folder.make_folder("C/Locked");
    ::chmod(folder.at("C/Locked").c_str(), 0555);
    EXPECT_FALSE(files().remove_folder("C:\\Locked"));
}

// A target that differs from an existing file only in case still blocks the copy or rename. A copy
// keeps the read-only attribute of its source.
TEST_F(EmulatedMachineTest, CopyAndRenameNeverOverwrite) {
    EXPECT_FALSE(files().copy_file("C:\\TALVEN\\readme", "C:\\TALVEN\\PROG.exe"));
    EXPECT_FALSE(files().rename("C:\\TALVEN\\readme", "C:\\TALVEN\\prog.exe"));
    EXPECT_EQ(folder.read("C/TALVEN/Prog.EXE"), "program");
    MakeReadOnly("C/TALVEN/readme");
    EXPECT_TRUE(files().copy_file("C:\\TALVEN\\readme", "C:\\TALVEN\\copy"));
    EXPECT_EQ(folder.read("C/TALVEN/copy"), "text");
    EXPECT_EQ(files().get_attributes("C:\\TALVEN\\copy"), kReadOnly);
    // A change of case only renames the file itself.
    EXPECT_TRUE(files().rename("C:\\TALVEN\\prog.exe", "C:\\TALVEN\\PROG.EXE"));
    EXPECT_TRUE(folder.exists("C/TALVEN/PROG.EXE"));
}

// The cdrom drive E reports its files as read-only and refuses every change. The NotReady drive F
// hides files that exist under its host folder.
TEST_F(EmulatedMachineTest, DiscDrivesRefuseChangesAndDrivesWithoutMediumHoldNothing) {
    EXPECT_EQ(files().read_file("E:\\TALVEN\\disc.txt"), "on the disc");
    EXPECT_EQ(files().get_attributes("E:\\TALVEN\\disc.txt"), kReadOnly);
    EXPECT_FALSE(files().delete_file("E:\\TALVEN\\disc.txt"));
    EXPECT_FALSE(files().write_file("E:\\TALVEN\\new.txt", "x"));
    EXPECT_FALSE(files().create_folder("E:\\NEW"));
    EXPECT_FALSE(files().exists("F:\\TALVEN\\x.txt"));
    EXPECT_EQ(Names("F:\\TALVEN\\*.*"), std::vector<std::string>{});
    EXPECT_FALSE(files().read_file("F:\\TALVEN\\x.txt"));
}

// With no WindowsFolder in the fixture's ini, the default folder is used. Version=4.90 splits into
// major 4 and minor 90.
TEST_F(EmulatedMachineTest, SystemServicesComeFromMachineIni) {
    folder.make_folder("D");
    platform::WindowsSystem& system = machine().system();
    EXPECT_EQ(system.windows_folder(), "C:\\WINDOWS\\");
    EXPECT_EQ(system.user_name(), "Ann");
    EXPECT_EQ(system.version().family, platform::PlatformFamily::Windows95);
    EXPECT_EQ(system.version().major, 4);
    EXPECT_EQ(system.version().minor, 90);
    struct Case {
        const char* root;
        int type;
        bool readable;
    };
    // D counts as a fixed drive like C because its host folder exists. E and G take the kinds of
    // their cdrom and remote entries. Unlisted letters, paths that are not roots and UNC roots all
    // give the same result as the unknown kind of H.
    const Case cases[] = {
        {"C:\\", 3, true}, {"d:\\", 3, true}, {"E:\\", 5, true}, {"F:\\", 2, false}, {"G:\\", 4, true},
        {"H:\\", 1, false},  // an unreadable kind counts as not listed
        {"Z:\\", 1, false}, {"C:\\TALVEN", 1, false}, {"\\\\server\\share\\", 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system.drive_type(c.root), c.type) << c.root;
        EXPECT_EQ(system.drive_size_readable(c.root), c.readable) << c.root;
    }
    // The first call reports true and the next, made after errors were hidden, reports false.
    EXPECT_TRUE(system.set_critical_errors_shown(false));
    EXPECT_FALSE(system.set_critical_errors_shown(true));
}

// Deleting by name in a folder reached without links: a name is never parsed as a path again.
TEST_F(EmulatedMachineTest, DeletionInAFolderFollowsNoLinkAndNoSeparator) {
    // Symbolic links lead from the drive into another temp folder, both at the drive level and
    // deep inside TALVEN. A host file is named literally "..\readme", because a backslash is an
    // ordinary character on the host.
    test_support::TempFolder outside;
    outside.write("victim.exe", "theirs");
    std::filesystem::create_directory_symlink(outside.path(), folder.at("C/Link"));
    std::filesystem::create_directory_symlink(outside.path(), folder.at("C/TALVEN/help/Inner"));
    folder.write("C/TALVEN/..\\readme", "odd");
    folder.write("C/TALVEN/hidden.exe", "x");
    ASSERT_TRUE(platform::write_dos_attributes(folder.at("C/TALVEN/hidden.exe"), kHidden));
    std::filesystem::create_symlink(outside.at("victim.exe"), folder.at("C/TALVEN/link.exe"));
    struct Case {
        const char* folder;
        const char* name;
        bool ordinary_only;
        bool deleted;
    };
    // A name holding a separator or "..", a folder, or a disc drive is refused. So is any folder
    // reached through a link, whatever its final separator. With ordinary_only set, hidden files
    // and links are refused. Without it, link.exe is deleted as a link, and its target survives.
    const Case cases[] = {
        {"C:\\Link\\", "victim.exe", false, false},      {"C:\\Link/", "victim.exe", false, false},
        {"C:\\TALVEN\\help\\Inner", "victim.exe", false, false}, {"C:\\TALVEN", "..\\readme", false, false},
        {"C:\\TALVEN\\", "../readme", false, false},       {"C:\\TALVEN\\", "..", false, false},
        {"C:\\TALVEN\\", "hidden.exe", true, false},       {"C:\\TALVEN\\", "link.exe", true, false},
        {"C:\\TALVEN\\", "help", false, false},            {"E:\\TALVEN\\", "disc.txt", false, false},
        {"c:\\talven\\", "PROG.exe", true, true},          {"C:\\TALVEN\\", "hidden.exe", false, true},
        {"C:\\TALVEN\\", "link.exe", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files().delete_file_in(c.folder, c.name, c.ordinary_only), c.deleted) << c.folder << " " << c.name;
    // The file literally named "..\readme" survives even though a case names it exactly, because a
    // name holding a separator is refused.
    EXPECT_EQ(outside.read("victim.exe"), "theirs");
    EXPECT_TRUE(folder.exists("C/TALVEN/..\\readme"));
    EXPECT_TRUE(folder.exists("C/TALVEN/readme"));
    EXPECT_FALSE(folder.exists("C/TALVEN/Prog.EXE"));
}

// A link is found whether it is the last part, is followed by either separator, or lies below a
// missing part. A relative path is never reported, nor is a path whose link-like name lies under a
// missing folder.
TEST_F(EmulatedMachineTest, LinksAreFoundAtAnyLevelAndBehindAFinalSeparator) {
    test_support::TempFolder outside;
    outside.write("x/y.txt", "theirs");
    std::filesystem::create_directory_symlink(outside.path(), folder.at("C/Link"));
    std::filesystem::create_directory_symlink(outside.path(), folder.at("UNC/server/share/Linked"));
    for (const char* linked : {"C:\\Link", "C:\\Link\\", "C:\\Link/", "c:\\link\\x\\y.txt", "C:\\Link\\missing\\",
                               "\\\\server\\share\\Linked\\x"})
        EXPECT_TRUE(files().passes_through_link(linked)) << linked;
    for (const char* plain : {"C:\\TALVEN\\", "C:\\TALVEN\\help\\a.hlp", "C:\\Missing\\Link\\", "\\\\server\\share\\TLVN",
                              "relative\\Link"})
        EXPECT_FALSE(files().passes_through_link(plain)) << plain;
}

// Writing keeps the file's mode and its hidden attribute. A file that is a link is refused, and
// its target is left alone. The listing then shows no temporary file left beside the written one.
TEST_F(EmulatedMachineTest, WritingAFileReplacesItWholeAndNeverThroughALink) {
    test_support::TempFolder outside;
    outside.write("victim.txt", "theirs");
    folder.write("C/TALVEN/settings.ini", "old");
    ::chmod(folder.at("C/TALVEN/settings.ini").c_str(), 0640);
    ASSERT_TRUE(platform::write_dos_attributes(folder.at("C/TALVEN/settings.ini"), kHidden));
    std::filesystem::create_symlink(outside.at("victim.txt"), folder.at("C/TALVEN/linked.ini"));
    EXPECT_TRUE(files().write_file("C:\\TALVEN\\SETTINGS.INI", "new"));
    EXPECT_EQ(folder.read("C/TALVEN/settings.ini"), "new");
    struct stat info {};
    ASSERT_EQ(::stat(folder.at("C/TALVEN/settings.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(platform::read_dos_attributes(folder.at("C/TALVEN/settings.ini")), kHidden);
    EXPECT_FALSE(files().write_file("C:\\TALVEN\\linked.ini", "new"));
    EXPECT_EQ(outside.read("victim.txt"), "theirs");
    // Nothing is left beside the file.
    EXPECT_EQ(Names("C:\\TALVEN\\*.*"), (std::vector<std::string>{"help", "linked.ini", "Prog.EXE", "readme", "settings.ini"}));
}

// The WindowsFolder here is C:\WinNT, so "WINNT\Profiles" counts on any drive and
// "WINDOWS\Profiles" does not. A trailing dot and ".." are resolved before the check. A folder
// must be exactly one level under a profile root: the root itself, a folder below a profile, a UNC
// path and a relative path all fail.
TEST(EmulatedSystemProfiles, ProfileFoldersOfAnyUserOnAnyDrive) {
    test_support::TempFolder folder;
    folder.write("machine.ini", "[Machine]\nWindowsFolder=C:\\WinNT\n");
    const platform::EmulatedSystem system(folder.path(), platform::read_machine_config(folder.path()));
    struct Case { const char* folder; bool profile; };
    const Case cases[] = {
        {"C:\\Documents and Settings\\ann\\", true}, {"d:\\documents and settings\\All Users", true},
        {"C:\\Users\\bob.\\", true},                 {"E:\\WINNT\\Profiles\\ann\\", true},
        {"C:\\Users\\bob\\x\\..\\", true},          {"C:\\Users\\", false},
        {"C:\\Users\\bob\\Desktop\\", false},         {"C:\\WINDOWS\\Profiles\\ann\\", false},
        {"C:\\Data\\Users\\ann\\", false},            {"\\\\server\\Users\\ann\\", false},
        {"Users\\ann\\", false},
    };
    for (const auto& c : cases) EXPECT_EQ(system.is_user_profile_folder(c.folder), c.profile) << c.folder;
}

// With no user name configured, the system falls back to the host login name. Section and key
// names in machine.ini match without regard to case, and the Windows folder is given a trailing
// separator.
TEST(MachineConfig, DefaultsWithoutMachineIni) {
    test_support::TempFolder folder;
    const platform::MachineConfig config = platform::read_machine_config(folder.path());
    EXPECT_EQ(config.windows_folder, "C:\\WINDOWS\\");
    EXPECT_FALSE(config.user_name);
    EXPECT_EQ(config.version.family, platform::PlatformFamily::NT);
    EXPECT_EQ(config.version.major, 5);
    EXPECT_EQ(config.version.minor, 1);
    EXPECT_TRUE(config.drives.empty());
    platform::EmulatedSystem system(folder.path(), config);
    EXPECT_EQ(system.user_name(), platform::login_name());
    folder.write("machine.ini", "[machine]\nwindowsfolder=D:\\WinNT\n");
    EXPECT_EQ(platform::machine_windows_folder(folder.path()), "D:\\WinNT\\");
}

// The key lookup ignores case. Creating a key that exists and failing to delete a missing key both
// leave the file byte for byte. A delete rewrites the whole file, and the parent keys are listed
// as sections of their own.
TEST_F(EmulatedMachineTest, RegistryIsWrittenBackWholeOnlyWhenChanged) {
    const std::string original = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\TALVEN\\Path]\n\"SOFTWARE\"=\"C:\\\\TALVEN\\\\\"\n";
    folder.write("registry.reg", original);
    platform::Registry& registry = machine().registry();
    EXPECT_TRUE(registry.key_exists(platform::RegistryRoot::CurrentUser, "software\\talven\\path"));
    EXPECT_TRUE(registry.create_key(platform::RegistryRoot::CurrentUser, "Software\\TALVEN"));
    EXPECT_FALSE(registry.delete_key(platform::RegistryRoot::CurrentUser, "Software\\Missing"));
    EXPECT_EQ(folder.read("registry.reg"), original);
    EXPECT_TRUE(registry.delete_key(platform::RegistryRoot::CurrentUser, "Software\\TALVEN\\Path"));
    // Written back in the form it was read in: version 4, LF.
    EXPECT_EQ(folder.read("registry.reg"),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\TALVEN]\n\n");
}

TEST(EmulatedMachineOpen, UnreadableRegistryFileNamesFileAndLine) {
    test_support::TempFolder folder;
    folder.write("registry.reg", "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=what\n");
    try {
        platform::EmulatedMachine machine(folder.path());
        ADD_FAILURE() << "opened";
    } catch (const platform::MachineError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(folder.at("registry.reg")), std::string::npos) << message;
        EXPECT_NE(message.find("line 4"), std::string::npos) << message;
    }
}

// Listing the subkeys of an empty registry creates no file. The first change is what writes one.
TEST(EmulatedMachineOpen, MissingRegistryFileIsAnEmptyRegistry) {
    test_support::TempFolder folder;
    platform::EmulatedMachine machine(folder.path());
    EXPECT_EQ(machine.registry().subkey_names(platform::RegistryRoot::LocalMachine, ""), std::vector<std::string>{});
    EXPECT_FALSE(folder.exists("registry.reg"));
    EXPECT_TRUE(machine.registry().create_key(platform::RegistryRoot::LocalMachine, "A"));
    // A new file in the registry editor's own form: UTF-16LE with its byte-order mark, CR LF.
    EXPECT_EQ(platform::reg_file_form(folder.read("registry.reg")), platform::RegFileForm{});
    EXPECT_EQ(folder.read("registry.reg").substr(0, 6), std::string("\xFF\xFEW\0i\0", 6));
}

}  // namespace
