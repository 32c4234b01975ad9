/*
 * Tests settings discovery. OpenSettingsFile accepts a settings file only when it has a VERSION
 * value, stamps a writable file with DATETIME and writes it back whole, and leaves the settings
 * object in the shared Discovery() state. ReadIniSection and WriteIniInteger then work through
 * that object. The state is reset both before and after each test so no path or object carries
 * over. Open binds the emulated services, including shell links, once the files are laid out.
 */
#include "talvun/discovery.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <regex>

#include "platform/emulated/emulated_machine.h"
#include "talvun/platform_services.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace talvun;

// One settings file in its Windows spelling, with the host path of the same file below it.
const char* const kSettingsPath = "C:\\TALVEN\\talven_.ini";
const char* const kNativeSettings = "C/TALVEN/talven_.ini";

class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDiscovery(); }
    void TearDown() override { ResetDiscovery(); }

    // Opens the machine after the test has laid out its files.
    void Open() {
        machine = std::make_unique<platform::EmulatedMachine>(folder.path());
        bound = std::make_unique<ScopedPlatform>(
            PlatformServices{&machine->files(), &machine->registry(), &machine->system(), &dialogs,
                             &machine->shell_links()});
    }
    // Names and Values each read the same section and keep one of the two parallel vectors.
    std::vector<std::string> Names(const std::string& section) {
        std::vector<std::string> names, values;
        ReadIniSection(section, names, values);
        return names;
    }
    std::vector<std::string> Values(const std::string& section) {
        std::vector<std::string> names, values;
        ReadIniSection(section, names, values);
        return values;
    }

    test_support::TempFolder folder;
    test_support::RecordingDialogs dialogs;
    std::unique_ptr<platform::EmulatedMachine> machine;
    std::unique_ptr<ScopedPlatform> bound;
};

// The comment and section names survive; "VERSION = 3.1" is rewritten as "VERSION=3.1", and a
// DATETIME line in two-digit/two-digit/four-digit date and time form follows it.
TEST_F(DiscoveryTest, AcceptedFileIsStampedAndWrittenBackWhole) {
    folder.write(kNativeSettings, "; kept\n[general]\nVERSION = 3.1\n[Path]\nSOFTWARE=C:\\TALVEN\\\n");
    Open();
    ASSERT_TRUE(OpenSettingsFile(kSettingsPath));
    EXPECT_EQ(Discovery().SettingsFilePath, kSettingsPath);
    EXPECT_TRUE(Discovery().SettingsWritable);
    const std::string text = folder.read(kNativeSettings);
    EXPECT_TRUE(std::regex_match(text, std::regex("; kept\n\\[general\\]\nVERSION=3\\.1\n"
                                                  "DATETIME=\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\n"
                                                  "\\[Path\\]\nSOFTWARE=C:\\\\TALVEN\\\\\n")))
        << text;
    EXPECT_TRUE(dialogs.boxes.empty());
}

// An empty VERSION makes the file count as absent: nothing is rewritten and no settings path is
// recorded. A missing file also returns false.
TEST_F(DiscoveryTest, FileWithoutVersionIsPassedOverUntouched) {
    const std::string text = "[General]\nVERSION=\nDATETIME=old\n";
    folder.write(kNativeSettings, text);
    Open();
    EXPECT_FALSE(OpenSettingsFile(kSettingsPath));
    EXPECT_FALSE(OpenSettingsFile("C:\\TALVEN\\missing.ini"));
    EXPECT_EQ(Discovery().SettingsFilePath, "");
    EXPECT_EQ(folder.read(kNativeSettings), text);
}

// A read-only file is still accepted; the disk copy stays byte for byte, while the in-memory
// object gets a DATETIME value.
TEST_F(DiscoveryTest, ReadOnlyFileIsUsedWithoutStamp) {
    const std::string text = "[General]\nVERSION=3.1\n";
    folder.write(kNativeSettings, text);
    ::chmod(folder.at(kNativeSettings).c_str(), 0444);
    Open();
    EXPECT_TRUE(OpenSettingsFile(kSettingsPath));
    EXPECT_FALSE(Discovery().SettingsWritable);
    EXPECT_EQ(folder.read(kNativeSettings), text);
    EXPECT_FALSE(Discovery().SettingsObject->ReadString("General", "DATETIME", "").empty());
}

TEST_F(DiscoveryTest, SectionsAreReadAsTheWindowsCallsReadThem) {
    const std::string long_folder = "C:\\" + std::string(80, 'x') + "\\TALVEN\\";
    folder.write(kNativeSettings,
                 "[General]\nVERSION=3.1\n"
                 "[PATH]\nSOFTWARE=" + long_folder + "\r\n\n; a comment\nno equals sign\n"
                 "COAST = D:\\COAST\\ \r\r\nempty=\nA=b=c\nsoftware=second\n"
                 "[Database]\n"
                 "[Path]\nTRKVEN=ignored: only the first of duplicate sections counts\n");
    Open();
    ASSERT_TRUE(OpenSettingsFile(kSettingsPath));
    // Section names match in any case. A line without "=" gives an empty name and the whole line
    // as its value. Blank and ";" lines are skipped, and spaces and CRs around names and values
    // are trimmed. "A=b=c" splits at the first "=", duplicate keys both stay in order, and only
    // the first [Path] section is read.
    EXPECT_EQ(Names("path"), (std::vector<std::string>{"SOFTWARE", "", "COAST", "empty", "A", "software"}));
    EXPECT_EQ(Values("Path"), (std::vector<std::string>{long_folder, "no equals sign", "D:\\COAST\\", "", "b=c", "second"}));
    std::vector<std::string> names{"stale"}, values{"stale"};
    // A section that exists but is empty returns false and clears the stale vectors.
    EXPECT_FALSE(ReadIniSection("Database", names, values));
    EXPECT_TRUE(names.empty() && values.empty());
    EXPECT_FALSE(ReadIniSection("Missing", names, values));
}

// The expected result shows the unclosed "[Path" line still opening section Path. Its "]" and "="
// lines give empty names, and a later VERSION=2 under [General] is the value read back.
TEST_F(DiscoveryTest, TextThatIsNotValidNeverStopsTheReading) {
    using namespace std::string_literals;
    const std::string garbage =
        "\xFF\xFE[General]\x00\nVERSION=\x80\x81\n[Path\nSOFTWARE=\x01\n]\n=\n[]\n\0\n[General]\nVERSION=2\n"s;
    folder.write(kNativeSettings, garbage);
    Open();
    EXPECT_TRUE(OpenSettingsFile(kSettingsPath));
    EXPECT_EQ(Discovery().SettingsObject->ReadString("General", "VERSION", ""), "2");
    EXPECT_EQ(Names("Path"), (std::vector<std::string>{"SOFTWARE", "", ""}));
}

TEST_F(DiscoveryTest, WriteIniIntegerNeedsTheSettingsObject) {
    Open();
    // Before a settings file is opened there is no settings object, so the write fails.
    EXPECT_FALSE(WriteIniInteger("GRDCEM", "BLOCKSIZE", 1));
    folder.write(kNativeSettings, "[General]\nVERSION=3.1\n");
    ASSERT_TRUE(OpenSettingsFile(kSettingsPath));
    EXPECT_TRUE(WriteIniInteger("GRDCEM", "LATCELLSIZE", -3));
    // The negative number is stored as text and read back with the section and key in a different
    // case.
    EXPECT_EQ(Discovery().SettingsObject->ReadString("grdcem", "latcellsize", ""), "-3");
}

}  // namespace
