// The Windows backend's folders, line ends and settings lookup, on the real platform.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "platform/file_system.h"
#include "platform/private_settings.h"
#include "tests/unit/platform/win32/scratch.h"

namespace {

// Appends one backslash unless the argument already ends in one, so an empty argument becomes a
// lone backslash.
TEST(Win32FileSystem, FolderArgumentsEndInOneBackslash) {
    struct Case {
        const char* argument;
        const char* folder;
    };
    const Case cases[] = {
        {"C:\\Data\\Inv", "C:\\Data\\Inv\\"},
        {"C:\\Data\\Inv\\", "C:\\Data\\Inv\\"},
        {"", "\\"},
        {"C:\\My Data", "C:\\My Data\\"},
        // A slash is no backslash: the caller's rules know only the backslash.
        {"inv/", "inv/\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::folder_argument(c.argument), c.folder) << c.argument;
    // Longer than the caller's 64-character fields: kept whole rather than cut to another folder.
    const std::string long_folder = "C:\\" + std::string(80, 'x');
    // An 80-character name, past the 64-column fields, only gains its backslash.
    EXPECT_EQ(platform::folder_argument(long_folder), long_folder + "\\");
}

TEST(Win32FileSystem, TextLinesEndInCarriageReturnAndLineFeed) {
    EXPECT_EQ(platform::text_line_end(), "\r\n");
    EXPECT_EQ(platform::folder_separator(), '\\');
}

// Only one level is made per call. An existing folder counts as success, a missing parent fails,
// and a plain file is not a folder.
TEST(Win32FileSystem, FoldersAreMadeOneLevelAtATime) {
    const win32_test::Scratch scratch;
    const std::string folder = scratch.path("made");
    EXPECT_FALSE(platform::is_directory(folder));
    EXPECT_TRUE(platform::make_directory(folder));
    EXPECT_TRUE(platform::is_directory(folder));
    EXPECT_TRUE(platform::make_directory(folder)) << "an existing folder is there afterwards";
    EXPECT_FALSE(platform::make_directory(scratch.path("missing\\made")));
    scratch.write("file", "x");
    EXPECT_FALSE(platform::is_directory(scratch.path("file")));
}

TEST(Win32PrivateSettings, ReadsTheNamedFileInTheWindowsFolder) {
    const std::string folder = platform::settings_folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    // The process id keeps concurrent test runs from sharing one file.
    const std::string name = "talven_test_" + std::to_string(GetCurrentProcessId()) + ".ini";
    {
        std::ofstream out(folder + name, std::ios::binary);
        if (!out) GTEST_SKIP() << "the Windows folder cannot be written here";
        out << "[General]\r\nVERSION=4.12b\r\nEMPTY=\r\nLONG=1234567890\r\n";
    }
    struct Case {
        const char* section;
        const char* key;
        std::size_t buffer;
        const char* value;
    };
    // A missing key or section returns the default "4.1". A buffer of 5 holds four characters plus
    // the terminator.
    const Case cases[] = {
        {"General", "VERSION", 80, "4.12b"},
        {"general", "version", 80, "4.12b"},  // names match without regard to case
        {"General", "EMPTY", 80, ""},
        {"General", "LONG", 5, "1234"},       // cut to the buffer, terminator included
        {"General", "MISSING", 80, "4.1"},
        {"Other", "VERSION", 80, "4.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::read_private_setting(name, c.section, c.key, "4.1", c.buffer), c.value) << c.key;
    // A missing file also returns the default.
    EXPECT_EQ(platform::read_private_setting("talven_missing_file.ini", "General", "VERSION", "4.1", 80), "4.1");
    // Removes the settings file from the Windows folder; it is not deleted when a check before
    // this line fails.
    DeleteFileA((folder + name).c_str());
}

}  // namespace
