/*
 * Tests MigrateLegacySettings. It copies values from the old per-user registry tree into the
 * settings file without overwriting, places or renames program-group shortcuts and deletes
 * obsolete files and old uninstall entries. It reports whether anything was migrated. SetUp writes
 * the machine description (user ann, N a remote drive, E a CD-ROM drive). Open writes the settings
 * file and a registry export, builds the machine, and fills the discovery state directly as
 * discovery would leave it, machine-wide or per-user.
 */
#include "talvun/legacy_migration.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/emulated/dos_attributes.h"
#include "platform/emulated/emulated_machine.h"
#include "platform/emulated/shell_link.h"
#include "talvun/discovery.h"
#include "talvun/platform_services.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace talvun;
using platform::RegistryRoot;

// The old tree written with its root for the registry export, then without it for HasKey.
const std::string kOld = "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\TALVEN";
const std::string kOldKey = "Software\\VB and VBA Program Settings\\TALVEN";
const char* const kUserGroup = "C/Documents and Settings/ann/Start Menu/Programs/TALVEN";
const char* const kAllUsersGroup = "C/Documents and Settings/All Users/Start Menu/Programs/TALVEN";
// Parent key of the uninstall entries, in registry-export form with its root.
const std::string kEntries = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

class LegacyMigrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDiscovery();
        folder.write("machine.ini", "[Machine]\nUserName=ann\nPlatform=NT\nVersion=5.1\n[Drives]\nN=remote\nE=cdrom\n");
    }
    void TearDown() override { ResetDiscovery(); }

    // Opens the machine with the settings file found where a machine-wide (or per-user)
    // installation keeps it, as discovery leaves it for the migration.
    void Open(const std::string& settings, const std::string& registry, bool machineWide = true) {
        // The ScopedPlatform goes before the machine whose services it was given, so a second Open
        // in one test rebuilds both in order.
        bound.reset();
        machine.reset();
        const std::string path = machineWide ? "C:\\WINDOWS\\talven_.ini" : "C:\\TALVEN\\talven_.ini";
        settingsFile = machineWide ? "C/WINDOWS/talven_.ini" : "C/TALVEN/talven_.ini";
        folder.write(settingsFile, settings);
        folder.write("registry.reg", "Windows Registry Editor Version 5.00\n\n" + registry);
        machine = std::make_unique<platform::EmulatedMachine>(folder.path());
        bound = std::make_unique<ScopedPlatform>(
            PlatformServices{&machine->files(), &machine->registry(), &machine->system(), &dialogs,
                             &machine->shell_links()});
        DiscoveryState& state = Discovery();
        // The discovery state is filled by hand rather than through OpenSettingsFile: a
        // machine-wide setup keeps the file in the Windows folder and installs under LocalMachine,
        // a per-user setup keeps it in the program folder and installs under CurrentUser.
        state.SettingsObject.emplace(path);
        state.SettingsFilePath = path;
        state.SettingsWritable = true;
        state.UserType = machineWide ? kUserTypeMachine : kUserTypeUser;
        state.InstallRoot = machineWide ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
    }
    bool HasKey(RegistryRoot root, const std::string& key) const { return machine->registry().key_exists(root, key); }
    // Decodes a shortcut file into "target | description | drive type N"; the drive part is left
    // out when the link records none, and "<no link>" marks a file that does not decode.
    std::string Link(const std::string& relative) const {
        const auto contents = platform::decode_shell_link(folder.read(relative));
        if (!contents) return "<no link>";
        const std::string drive = contents->drive_type ? " | drive type " + std::to_string(*contents->drive_type) : "";
        return contents->target + " | " + contents->description + drive;
    }

    test_support::TempFolder folder;
    test_support::RecordingDialogs dialogs;
    std::string settingsFile;
    std::unique_ptr<platform::EmulatedMachine> machine;
    std::unique_ptr<ScopedPlatform> bound;
};

// With no old tree, migration returns false, changes neither the file nor other registry keys, and
// adds no file-type key.
TEST_F(LegacyMigrationTest, CurrentInstallationIsLeftAsItIs) {
    const std::string settings = "[General]\nVERSION=3.1\n";
    Open(settings, "[HKEY_CURRENT_USER\\Software\\TALVEN]\n\"x\"=\"1\"\n");
    EXPECT_FALSE(MigrateLegacySettings());
    EXPECT_EQ(folder.read(settingsFile), settings);
    EXPECT_TRUE(HasKey(RegistryRoot::CurrentUser, "Software\\TALVEN"));
    EXPECT_FALSE(HasKey(RegistryRoot::ClassesRoot, "TALVEN_Grid_Converter"));
}

TEST_F(LegacyMigrationTest, MachineWideInstallationMovesIntoTheAllUsersGroup) {
    folder.write(std::string(kUserGroup) + "/TALVEN.lnk", "old");
    folder.write(std::string(kUserGroup) + "/Readme.lnk", "old");
    folder.make_folder("C/Documents and Settings/All Users/Start Menu/Programs");
    Open("[General]\nVERSION=3.1\n",
         "[" + kOld + "\\Path]\n\"SETUPCD\"=\"E:\\\\\"\n\"SOFTWARE\"=\"C:\\\\TALVEN\\\\\"\n"
         "\"TRKVEN\"=\"C:\\\\TALVEN\\\\DATA\\\\\"\n\n"
         "[" + kOld + "\\Database]\n\"GRDWD2\"=\"WRLD2 Grids\"\n\"TRKVEN\"=\"Ship Tracks\"\n"
         "\"GRDXYZ\"=\"Other Grid\"\n\"MAGVEN\"=\"Magnetics\"\n\n"
         "[" + kOld + "\\GRDWD2]\n\"KELDPREFIX\"=\"wd\"\n\"LATCELLSIZE\"=dword:00000005\n\"LONCELLSIZE\"=dword:00000006\n\n"
         "[" + kOld + "\\GRDXYZ]\n\"PREFIX\"=\"xy\"\n\"CELLS\"=dword:00000002\n\n"
         "[" + kOld + "\\GRDVEN01]\n\n"
         "[" + kOld + "\\GRDVENG1]\n\"DATABASE\"=\"GRDILB\"\n");
    // Path and Database values are copied in their old order. DWORD values in GRDWD2 become
    // decimal text, and a GRDCEM entry and section with defaults are added. The empty GRDVEN01 and
    // GRDVENG1 keys add no section, and MAGVEN is not copied.
    EXPECT_TRUE(MigrateLegacySettings());
    EXPECT_EQ(folder.read(settingsFile),
              "[General]\nVERSION=3.1\n"
              "[Path]\nSETUPCD=E:\\\nSOFTWARE=C:\\TALVEN\\\nTRKVEN=C:\\TALVEN\\DATA\\\n"
              "[Database]\nGRDWD2=WRLD2 Grids\nTRKVEN=Ship Tracks\nGRDXYZ=Other Grid\n"
              "GRDCEM=US Coastal Elevation Model 3 Second Grids\n"
              "[GRDWD2]\nKELDPREFIX=wd\nLATCELLSIZE=5\nLONCELLSIZE=6\n"
              "[GRDXYZ]\nPREFIX=xy\n"
              "[GRDCEM]\nKELDPREFIX=gn\nLATCELLSIZE=3\nLONCELLSIZE=3\nBLOCKSIZE=1\n");
    const std::string all = kAllUsersGroup;
    // Each shortcut records the type of its target's drive: C a fixed disk, E a CD/DVD drive.
    EXPECT_EQ(Link(all + "/Grid Converter.lnk"), "C:\\TALVEN\\GridConv.exe | Grid Converter | drive type 3");
    EXPECT_EQ(Link(all + "/WRLD2 Gridded Elevations.lnk"),
              "E:\\STARTWD2.HTM | WRLD2 Gridded Elevations | drive type 5");
    EXPECT_EQ(Link(all + "/Coastal Elevation Model.lnk"), "E:\\STARTCEM.HTM | Coastal Elevation Model | drive type 5");
    EXPECT_EQ(Link(all + "/TALVEN Search.lnk"), "C:\\TALVEN\\Talven.exe | TALVEN Search | drive type 3");
    // New shortcuts go into the All Users group, none for Inland Lakes Bathymetry. The old user
    // group is emptied, the old registry tree is deleted, and a file-type icon is registered.
    EXPECT_FALSE(folder.exists(all + "/Inland Lakes Bathymetry.lnk"));
    EXPECT_FALSE(folder.exists(kUserGroup));  // emptied and removed
    EXPECT_FALSE(HasKey(RegistryRoot::CurrentUser, kOldKey));
    EXPECT_EQ(machine->registry().get_value(RegistryRoot::ClassesRoot, "TALVEN_Grid_Converter\\DefaultIcon", ""),
              platform::RegistryValue::text("C:\\TALVEN\\GridConv.exe,0"));
    // The DWORD CELLS under GRDXYZ is dropped with exactly one alert, unlike the DWORDs under
    // GRDWD2.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "TALVEN Registry Alert!\r\nNon-string value for:CELLS");
}

// Values already present, even in another case of the file's own sections, are kept. The empty
// COAST counts as missing and is filled, and new keys such as HYDCST are appended. No [GRDCEM]
// section is written, and an existing shortcut keeps its contents.
TEST_F(LegacyMigrationTest, ValuesAlreadyInTheSettingsFileAreNeverOverwritten) {
    folder.write("C/Documents and Settings/All Users/Start Menu/Programs/TALVEN/TALVEN Search.lnk", "mine");
    Open("[General]\nVERSION=3.1\n[Path]\nSOFTWARE=D:\\Keep\\\nCOAST=\n[Database]\nGRDCEM=Kept Title\n",
         "[" + kOld + "\\Path]\n\"SOFTWARE\"=\"C:\\\\TALVEN\\\\\"\n\"COAST\"=\"C:\\\\COAST\\\\\"\n\n"
         "[" + kOld + "\\Database]\n\"GRDCEM\"=\"Old Title\"\n\"HYDCST\"=\"Coastal\"\n\n"
         "[" + kOld + "\\GRDCEM]\n\"KELDPREFIX\"=\"zz\"\n\"BLOCKSIZE\"=dword:00000009\n");
    EXPECT_TRUE(MigrateLegacySettings());
    EXPECT_EQ(folder.read(settingsFile),
              "[General]\nVERSION=3.1\n[Path]\nSOFTWARE=D:\\Keep\\\nCOAST=C:\\COAST\\\n"
              "[Database]\nGRDCEM=Kept Title\nHYDCST=Coastal\n");
    EXPECT_EQ(folder.read(std::string(kAllUsersGroup) + "/TALVEN Search.lnk"), "mine");
}

// In a per-user setup the group stays where it is. The old Grid Convertor shortcut goes because
// the new one exists, TALVEN.lnk is renamed TALVEN Search.lnk with its contents, the help
// shortcuts are deleted, and no new shortcut or All Users group appears.
TEST_F(LegacyMigrationTest, PerUserInstallationRenamesOldShortcutsInPlaceAndCreatesNone) {
    const std::string group = kUserGroup;
    folder.write(group + "/Grid Convertor.lnk", "old converter");
    folder.write(group + "/Grid Converter.lnk", "new converter");
    folder.write(group + "/TALVEN.lnk", "old search");
    folder.write(group + "/Choose Help-Browser.lnk", "x");
    folder.write(group + "/Coastal Elevation Model Help.lnk", "x");
    Open("[General]\nVERSION=3.1\n",
         "[" + kOld + "\\Database]\n\"GRDCEM\"=\"Grids\"\n\"TRKVEN\"=\"Tracks\"\n", false);
    EXPECT_TRUE(MigrateLegacySettings());
    EXPECT_FALSE(folder.exists(group + "/Grid Convertor.lnk"));
    EXPECT_EQ(folder.read(group + "/Grid Converter.lnk"), "new converter");
    EXPECT_FALSE(folder.exists(group + "/TALVEN.lnk"));
    EXPECT_EQ(folder.read(group + "/TALVEN Search.lnk"), "old search");
    EXPECT_FALSE(folder.exists(group + "/Choose Help-Browser.lnk"));
    EXPECT_FALSE(folder.exists(group + "/Coastal Elevation Model Help.lnk"));
    EXPECT_FALSE(folder.exists(group + "/Coastal Elevation Model.lnk"));
    EXPECT_FALSE(folder.exists(kAllUsersGroup));
}

// The SOFTWARE folder is cleaned even without a final backslash. CEMODEL.CNT, the hidden
// ST5UNST.HID and Talven.exe stay, and in COAST only KA05.CS4 and ZQX1.CS8 go.
TEST_F(LegacyMigrationTest, ObsoleteFilesGoOnlyFromFoldersThatMayBeCleaned) {
    for (const char* name : {"SHOREX.HLP", "shorex.cnt", "SHOREX.GID", "CEMODEL.CNT", "Talven.Dep", "GDI32.LIB",
                             "ST5UNST.LOG", "st5unst.001", "ST5UNST.HID", "Talven.exe"})
        folder.write(std::string("C/TALVEN/") + name, "x");
    ASSERT_TRUE(platform::write_dos_attributes(folder.at("C/TALVEN/ST5UNST.HID"), platform::file_attr::kHidden));
    for (const char* name : {"KA05.CS4", "ZQX1.CS8", "WORLD.B00"}) folder.write(std::string("C/COAST/") + name, "x");
    folder.write("N/COAST/KA05.CS4", "x");
    Open("[General]\nVERSION=3.1\n",
         "[" + kOld + "\\Path]\n\"SOFTWARE\"=\"C:\\\\TALVEN\"\n\"COAST\"=\"C:\\\\COAST\\\\\"\n");
    EXPECT_TRUE(MigrateLegacySettings());
    for (const char* gone : {"SHOREX.HLP", "shorex.cnt", "SHOREX.GID", "Talven.Dep", "GDI32.LIB", "ST5UNST.LOG",
                             "st5unst.001"})
        EXPECT_FALSE(folder.exists(std::string("C/TALVEN/") + gone)) << gone;
    for (const char* kept : {"CEMODEL.CNT", "ST5UNST.HID", "Talven.exe"})
        EXPECT_TRUE(folder.exists(std::string("C/TALVEN/") + kept)) << kept;
    EXPECT_FALSE(folder.exists("C/COAST/KA05.CS4"));
    EXPECT_FALSE(folder.exists("C/COAST/ZQX1.CS8"));
    EXPECT_TRUE(folder.exists("C/COAST/WORLD.B00"));

    // The same old tree pointing at a network drive and at no program folder at all.
    ResetDiscovery();
    folder.write("work/Talven.Dep", "x");
    const std::string current = std::filesystem::current_path().string();
    // From the current folder work, a missing SOFTWARE value could only ever reach
    // work/Talven.Dep. The checks show it stays, and so does the COAST folder on network drive N.
    std::filesystem::current_path(folder.at("work"));
    Open("[General]\nVERSION=3.1\n", "[" + kOld + "\\Path]\n\"COAST\"=\"N:\\\\COAST\\\\\"\n");
    const bool migrated = MigrateLegacySettings();
    // Restores the previous current folder before checking the results.
    std::filesystem::current_path(current);
    EXPECT_TRUE(migrated);
    EXPECT_TRUE(folder.exists("N/COAST/KA05.CS4"));
    EXPECT_TRUE(folder.exists("work/Talven.Dep"));
}

// Only entries "ST5UNST #n" for n from 1 to 50 whose ApplicationName is TALVEN.EXE in any case are
// deleted. Another application, #51 and the zero-padded "#01" stay.
TEST_F(LegacyMigrationTest, OnlyTheSuitesNumberedUninstallEntriesUpToFiftyGo) {
    std::string registry = "[" + kOld + "]\n\n";
    const auto entry = [&](int n, const std::string& application) {
        registry += "[" + kEntries + "ST5UNST #" + std::to_string(n) + "]\n\"ApplicationName\"=\"" + application + "\"\n\n";
    };
    entry(1, "TALVEN.EXE");
    entry(2, "Other.exe");
    entry(7, "talven.exe");
    entry(50, "Talven.Exe");
    entry(51, "TALVEN.EXE");
    registry += "[" + kEntries + "ST5UNST #01]\n\"ApplicationName\"=\"TALVEN.EXE\"\n";
    Open("[General]\nVERSION=3.1\n", registry);
    EXPECT_TRUE(MigrateLegacySettings());
    const std::string root = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ST5UNST #";
    struct Case { const char* number; bool kept; };
    for (const Case& c : {Case{"1", false}, Case{"2", true}, Case{"7", false}, Case{"50", false}, Case{"51", true},
                          Case{"01", true}})
        EXPECT_EQ(HasKey(RegistryRoot::LocalMachine, root + c.number), c.kept) << c.number;
}

}  // namespace
