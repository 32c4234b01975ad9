/*
 * Tests how talvun opens and reads the settings file on the emulated machine. A file is accepted
 * only with a non-empty VERSION in General; when writable it is stamped with DATETIME and written
 * back whole, and when read-only the stamp is kept in memory only. The accepted file's state lives
 * in DiscoveryState, which ReadIniSection and WriteIniInteger then use. The reading mirrors the
 * Windows profile calls: names are matched case-insensitively, a repeated section continues the
 * first, and malformed text never stops the parse.
 */
#include "talvun/discovery.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <regex>

#include "tests/talvun/support/machine_context.h"

namespace {

using namespace talvun;

// The same file is named once as the program sees it and once as a native path under the temporary
// folder.
const char* const kSettingsPath = "C:\\TALVEN\\talven_.ini";
const char* const kNativeSettings = "C/TALVEN/talven_.ini";

class DiscoveryTest : public ::testing::Test {
protected:
    // Opens the machine after the test has laid out its files.
    void Open() { machine.Open(); }
    DiscoveryState& State() { return machine.context().discovery; }
    bool OpenSettings(const std::string& path) {
        return OpenSettingsFile(State(), machine.machine().files(), path);
    }
    // Reads the section and returns only the names; Values below returns only the values.
    std::vector<std::string> Names(const std::string& section) {
        std::vector<std::string> names, values;
        ReadIniSection(State(), section, names, values);
        return names;
    }
    std::vector<std::string> Values(const std::string& section) {
        std::vector<std::string> names, values;
        ReadIniSection(State(), section, names, values);
        return values;
    }

    test_support::MachineContext machine;
    const test_support::TempFolder& folder = machine.folder;
    const test_support::RecordingDialogs& dialogs = machine.dialogs;
};

TEST_F(DiscoveryTest, AcceptedFileIsStampedAndWrittenBackWhole) {
    folder.write(kNativeSettings, "; kept\n[general]\nVERSION = 3.1\n[Path]\nSOFTWARE=C:\\TALVEN\\\n");
    Open();
    ASSERT_TRUE(OpenSettings(kSettingsPath));
    EXPECT_EQ(State().SettingsFilePath, kSettingsPath);
    EXPECT_TRUE(State().SettingsWritable);
    const std::string text = folder.read(kNativeSettings);
    // The stamp is inserted right after VERSION in the section found as "general", while the
    // comment, the spacing around "=" and the other sections are written back unchanged.
    EXPECT_TRUE(std::regex_match(text, std::regex("; kept\n\\[general\\]\nVERSION = 3\\.1\n"
                                                  "DATETIME=\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\n"
                                                  "\\[Path\\]\nSOFTWARE=C:\\\\TALVEN\\\\\n")))
        << text;
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(DiscoveryTest, FileWithoutVersionIsPassedOverUntouched) {
    const std::string text = "[General]\nVERSION=\nDATETIME=old\n";
    folder.write(kNativeSettings, text);
    Open();
    EXPECT_FALSE(OpenSettings(kSettingsPath));
    // Neither an empty VERSION nor a missing file sets a path, and the rejected file stays byte
    // for byte.
    EXPECT_FALSE(OpenSettings("C:\\TALVEN\\missing.ini"));
    EXPECT_EQ(State().SettingsFilePath, "");
    EXPECT_EQ(folder.read(kNativeSettings), text);
}

TEST_F(DiscoveryTest, ReadOnlyFileIsUsedWithoutStamp) {
    const std::string text = "[General]\nVERSION=3.1\n";
    folder.write(kNativeSettings, text);
    ::chmod(folder.at(kNativeSettings).c_str(), 0444);
    Open();
    EXPECT_TRUE(OpenSettings(kSettingsPath));
    EXPECT_FALSE(State().SettingsWritable);
    EXPECT_EQ(folder.read(kNativeSettings), text);
    // The stamp is present in memory even though the file on disk is untouched.
    EXPECT_FALSE(State().SettingsObject->read_string("General", "DATETIME", "").empty());
}

TEST_F(DiscoveryTest, SectionsAreReadAsTheWindowsCallsReadThem) {
    const std::string long_folder = "C:\\" + std::string(80, 'x') + "\\TALVEN\\";
    folder.write(kNativeSettings,
                 "[General]\nVERSION=3.1\n"
                 "[PATH]\nSOFTWARE=" + long_folder + "\r\n\n; a comment\nno equals sign\n"
                 "COAST = D:\\COAST\\ \r\r\nempty=\nA=b=c\nsoftware=second\n"
                 "[Database]\n"
                 "[Path]\nTRKVEN=read on: a second section of the same name continues the first\n");
    Open();
    ASSERT_TRUE(OpenSettings(kSettingsPath));
    // A line without "=" gives an empty name and the whole line as its value, and blank lines and
    // comments give nothing; spaces and stray carriage returns are trimmed, the value starts after
    // the first "=", and both "SOFTWARE" and "software" are kept in order.
    EXPECT_EQ(Names("path"), (std::vector<std::string>{"SOFTWARE", "", "COAST", "empty", "A", "software", "TRKVEN"}));
    EXPECT_EQ(Values("Path"), (std::vector<std::string>{long_folder, "no equals sign", "D:\\COAST\\", "", "b=c", "second",
                                                        "read on: a second section of the same name continues the first"}));
    EXPECT_EQ(State().SettingsObject->read_string("Path", "TRKVEN", ""),
              "read on: a second section of the same name continues the first");
    std::vector<std::string> names{"stale"}, values{"stale"};
    // An empty section reports false and clears whatever the vectors held; a missing section also
    // reports false.
    EXPECT_FALSE(ReadIniSection(State(), "Database", names, values));
    EXPECT_TRUE(names.empty() && values.empty());
    EXPECT_FALSE(ReadIniSection(State(), "Missing", names, values));
}

TEST_F(DiscoveryTest, TextThatIsNotValidNeverStopsTheReading) {
    using namespace std::string_literals;
    const std::string garbage =
        "\xFF\xFE[General]\x00\nVERSION=\x80\x81\n[Path\nSOFTWARE=\x01\n]\n=\n[]\n\0\n[General]\nVERSION=2\n"s;
    folder.write(kNativeSettings, garbage);
    Open();
    EXPECT_TRUE(OpenSettings(kSettingsPath));
    // The VERSION read is the one in the well-formed General at the end.
    EXPECT_EQ(State().SettingsObject->read_string("General", "VERSION", ""), "2");
    // The header missing its closing bracket still opens Path, whose "]" and "=" lines give empty
    // names; the "[]" line ends it.
    EXPECT_EQ(Names("Path"), (std::vector<std::string>{"SOFTWARE", "", ""}));
}

TEST_F(DiscoveryTest, WriteIniIntegerNeedsTheSettingsObject) {
    Open();
    // Writing fails until a settings file has been opened.
    EXPECT_FALSE(WriteIniInteger(State(), "GRDCEM", "BLOCKSIZE", 1));
    folder.write(kNativeSettings, "[General]\nVERSION=3.1\n");
    ASSERT_TRUE(OpenSettings(kSettingsPath));
    EXPECT_TRUE(WriteIniInteger(State(), "GRDCEM", "LATCELLSIZE", -3));
    // The written value is found again under lower-case section and key names.
    EXPECT_EQ(State().SettingsObject->read_string("grdcem", "latcellsize", ""), "-3");
}

}  // namespace
