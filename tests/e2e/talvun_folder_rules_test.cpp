// Scenarios of the folder rules: settings values that name folders no installation of the suite
// uses leave those folders untouched and keep the settings file for a corrected run.
#include <gtest/gtest.h>

#include "platform/emulated/dos_attributes.h"
#include "platform/windows_files.h"
#include "tests/e2e/talvun_scenario.h"

namespace {

using talvun_scenario::Machine;
using talvun_scenario::kMachineIni;
using talvun_scenario::kPrograms;
using talvun_scenario::kComplete;
using talvun_scenario::kIncomplete;
using talvun_scenario::kKept;
using talvun_scenario::RunResult;


// Lets an expected list be given as one EXPECT_EQ argument, since the preprocessor would split a
// bare braced list at its commas.
std::vector<std::string> Lines(std::initializer_list<std::string> lines) { return lines; }

// GROUP names system32 itself, with no final backslash; the system files there must all stay, even
// one marked hidden and system.
TEST(TalvunFolderRules, GroupInTheSystemFolderIsLeftWhole) {
    LinuxOnly("the machine's system files would replace Wine's own");
    Machine machine;
    machine.MachineIni(kMachineIni);
    const std::string settings = "[General]\r\nVERSION=4.0\r\n[Path]\r\nGROUP=C:\\WINDOWS\\system32\r\n";
    machine.File("C:\\WINDOWS\\talven_.ini", settings);
    const std::vector<std::string> system = {"C:\\WINDOWS\\system32\\kernel32.dll", "C:\\WINDOWS\\system32\\hal.dll",
                                             "C:\\WINDOWS\\system32\\config.nt"};
    for (const auto& path : system) machine.File(path, "x");
    // ASSERT stops the test if the attributes could not be set, because without them the case is
    // not tested.
    ASSERT_TRUE(platform::write_dos_attributes(machine.Native(system[1]),
                                               platform::file_attr::kHidden | platform::file_attr::kSystem));
    const RunResult run = machine.Run("UNINSTALL");
    // The group is refused, no component line appears, and the settings file is kept.
    EXPECT_EQ(run.OutLines(), Lines({"Unable to remove TALVEN Program Group",
                                     "TALVEN Software Folder Not Removed (non-empty)", kKept, kIncomplete}));
    for (const auto& path : system) EXPECT_TRUE(machine.Exists(path)) << path;
    EXPECT_TRUE(machine.Exists("C:\\WINDOWS\\talven_.ini"));
}

// The settings file sits in C:\TALVEN and its lines end in a bare line feed; SOFTWARE names a
// user's documents, which is invalid, while COAST is valid and is still removed.
TEST(TalvunFolderRules, ComponentInAUsersDocumentsIsInvalid) {
    LinuxOnly("Wine's user and profiles are the login's, in C:\\users");
    Machine machine;
    machine.MachineIni(kMachineIni);
    const std::string documents = "C:\\Documents and Settings\\ann\\My Documents\\";
    machine.File("C:\\TALVEN\\talven_.ini",
                 "[General]\nVERSION=4.0\n[Path]\nSOFTWARE=" + documents + "\nCOAST=C:\\TALVEN\\COAST\\\n");
    // Text files, one with an uppercase extension, and a program, the kinds of file a removal
    // would match.
    for (const char* name : {"letter.txt", "budget.TXT", "tool.exe"}) machine.File(documents + name, "mine");
    machine.File("C:\\TALVEN\\COAST\\world.b00", "x");
    const RunResult run = machine.Run("UNINSTALL");
    EXPECT_EQ(run.OutLines(), Lines({"No Uninstall (Invalid Folder): TALVEN Software", "UNINSTALLED: TALVEN Coastlines",
                                     "Unable to remove TALVEN Program Group",
                                     "TALVEN Software Folder Not Removed (non-empty)", kKept, kIncomplete}));
    for (const char* name : {"letter.txt", "budget.TXT", "tool.exe"})
        EXPECT_EQ(machine.Read(documents + name), "mine") << name;
    EXPECT_FALSE(machine.Exists("C:\\TALVEN\\COAST\\world.b00"));
    // The settings file stays where it was found, for a corrected run.
    EXPECT_TRUE(machine.Exists("C:\\TALVEN\\talven_.ini"));
}

// An old release names the whole Programs folder as its group in the registry; nothing in that
// folder may go, not even the suite's own subfolder.
TEST(TalvunFolderRules, OldTreeGroupNamingTheWholeProgramsFolderIsLeft) {
    Machine machine;
    machine.MachineIni(kMachineIni);
    machine.File("C:\\WINDOWS\\talven_.ini", "[General]\r\nVERSION=2.0\r\n");
    std::string escaped;
    for (char c : kPrograms) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    machine.RegistryText("Windows Registry Editor Version 5.00\n\n"
                         "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\TALVEN\\Path]\n"
                         "\"GROUP\"=\"" + escaped + "\"\n");
    machine.File(kPrograms + "Other Program.lnk", "theirs");
    machine.File(kPrograms + "TALVEN\\TALVEN Search.lnk", "x");
    const RunResult run = machine.Run("UNINSTALL");
    EXPECT_EQ(run.OutLines(), Lines({"Unable to remove TALVEN Program Group",
                                     "TALVEN Software Folder Not Removed (non-empty)", kKept, kIncomplete}));
    EXPECT_EQ(machine.Read(kPrograms + "Other Program.lnk"), "theirs");
    EXPECT_TRUE(machine.Exists(kPrograms + "TALVEN\\TALVEN Search.lnk"));
    // The kept settings file now holds the GROUP value taken from the registry.
    EXPECT_NE(machine.Read("C:\\WINDOWS\\talven_.ini").find("GROUP=" + kPrograms), std::string::npos);
}

// Lines ending in CR CR LF must read as ordinary lines, with no stray carriage return left in a
// value; otherwise the paths would not match and nothing would be removed.
TEST(TalvunFolderRules, SettingsLinesEndingInTwoCarriageReturnsReadAsUsual) {
    Machine machine;
    machine.MachineIni(kMachineIni);
    const std::string group = kPrograms + "TALVEN\\";
    machine.File("C:\\WINDOWS\\talven_.ini", "[General]\r\r\nVERSION=4.0\r\r\n[Path]\r\r\nCOAST=C:\\TALVEN\\COAST\\\r\r\n"
                                             "GROUP=" + group + "\r\r\n");
    machine.File("C:\\TALVEN\\COAST\\world.b00", "x");
    machine.File(group + "TALVEN Search.lnk", "x");
    const RunResult run = machine.Run("UNINSTALL");
    // Both components go and the run ends complete.
    EXPECT_EQ(run.OutLines(), Lines({"UNINSTALLED: TALVEN Coastlines", "TALVEN Program Group Removed",
                                     "TALVEN Software Folder Not Removed (non-empty)",
                                     "TALVEN Initialization File Removed", kComplete}));
    EXPECT_FALSE(machine.Exists("C:\\TALVEN\\COAST\\world.b00"));
    // The group folder itself is gone, not only its shortcut.
    EXPECT_FALSE(machine.Exists(group));
    EXPECT_FALSE(machine.Exists("C:\\WINDOWS\\talven_.ini"));
}

}  // namespace
