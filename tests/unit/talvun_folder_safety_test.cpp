/*
 * Table-driven checks of the pure string rules that decide which folders may be cleaned. They
 * cover whether a folder lies strictly below a drive or share root and outside the Windows folder,
 * whether it lies below a Start Menu\Programs folder, and how a final backslash is added. No
 * emulated machine is needed; each case passes a literal path and the expected answer.
 */
#include "talvun/folder_safety.h"

#include <gtest/gtest.h>

namespace {

// Accepted folders have a drive letter or server and share, then at least one folder name. Refused
// are roots, drive-relative, relative and rootless paths, slashes, a share root or empty server,
// the "\\?\" and "\\.\" prefixes, "." and ".." steps (also "..." and ". "), doubled separators,
// wildcards and a colon inside a name.
TEST(FolderSafety, AcceptsOnlyFoldersStrictlyBelowADriveOrShareRoot) {
    struct Case { const char* folder; bool deletable; };
    const Case cases[] = {
        {"C:\\TALVEN\\", true},
        {"C:\\TALVEN", true},
        {"d:\\Programs\\Talven\\Bin\\", true},
        {"\\\\server\\share\\TALVEN\\", true},
        {"\\\\server\\share\\a\\b", true},
        {"C:\\Program Files\\TALVEN v2.1\\", true},
        {"", false},
        {"\\", false},
        {"C:", false},
        {"C:\\", false},
        {"C:\\\\", false},
        {"C:TALVEN\\", false},
        {"C:/TALVEN/", false},
        {"TALVEN\\", false},
        {".\\TALVEN\\", false},
        {"\\TALVEN\\", false},
        {"\\\\server\\", false},
        {"\\\\server\\share\\", false},
        {"\\\\server\\share", false},
        {"\\\\\\share\\x\\", false},
        {"\\\\?\\C:\\TALVEN\\", false},
        {"\\\\.\\C:\\TALVEN\\", false},
        {"C:\\TALVEN\\..\\", false},
        {"C:\\TALVEN\\.\\", false},
        {"C:\\..\\TALVEN\\", false},
        {"C:\\TALVEN/..\\", false},
        {"C:\\...\\", false},
        {"C:\\. \\", false},
        {"C:\\a\\\\b\\", false},
        {"C:\\TAL*\\", false},
        {"C:\\TALVEN?\\", false},
        {"C:\\TALVEN\\x:y\\", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talvun::IsDeletionFolder(c.folder, "C:\\WINDOWS\\"), c.deletable) << c.folder;
}

// Case, a trailing dot or a trailing space do not hide the Windows folder, and its subfolders stay
// deletable.
TEST(FolderSafety, RefusesTheWindowsFolderInAnySpelling) {
    for (const char* folder : {"C:\\WINDOWS\\", "c:\\windows", "C:\\Windows.\\", "C:\\WINDOWS \\"})
        EXPECT_FALSE(talvun::IsDeletionFolder(folder, "C:\\WINDOWS\\")) << folder;
    EXPECT_TRUE(talvun::IsDeletionFolder("C:\\WINDOWS\\TALVEN\\", "C:\\WINDOWS\\"));
    // Only the folder given as the Windows folder is refused; C:\WINDOWS is ordinary when that
    // folder is D:\WINNT, which matches without a final backslash or in lower case.
    EXPECT_TRUE(talvun::IsDeletionFolder("C:\\WINDOWS\\", "D:\\WINNT"));
    EXPECT_FALSE(talvun::IsDeletionFolder("D:\\WINNT\\", "d:\\winnt"));
}

// Start Menu and Programs must be consecutive whole names in that order, in any case, with at
// least one folder after them. The Programs folder itself, a dotted spelling of it, or either name
// alone is not enough.
TEST(FolderSafety, ProgramGroupsLieStrictlyBelowAStartMenuProgramsFolder) {
    struct Case { const char* folder; bool below; };
    const Case cases[] = {
        {"C:\\Documents and Settings\\ann\\Start Menu\\Programs\\TALVEN\\", true},
        {"C:\\WinNT\\Profiles\\ALL Users\\Start Menu\\Programs\\TALVEN\\", true},
        {"C:\\Windows\\Start Menu\\Programs\\TALVEN\\", true},
        {"C:\\ProgramData\\Microsoft\\Windows\\START MENU\\programs\\TALVEN", true},
        {"C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\TALVEN\\Tools\\", true},
        {"C:\\Documents and Settings\\ann\\Start Menu\\Programs\\", false},
        {"C:\\Documents and Settings\\ann\\Start Menu\\Programs. \\", false},
        {"C:\\Documents and Settings\\ann\\Start Menu\\TALVEN\\", false},
        {"C:\\Start Menu Programs\\TALVEN\\", false},
        {"C:\\Programs\\Start Menu\\TALVEN\\", false},
        {"C:\\WINDOWS\\system32\\", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(talvun::IsBelowStartMenuPrograms(c.folder), c.below) << c.folder;
}

// Names are compared whole: WINDOWS2 is not below WINDOWS, another drive never matches, and an
// empty Windows folder matches nothing.
TEST(FolderSafety, WindowsFolderRuleComparesWholeNames) {
    EXPECT_TRUE(talvun::IsAtOrBelowWindowsFolder("C:\\WINDOWS\\", "C:\\WINDOWS\\"));
    EXPECT_TRUE(talvun::IsAtOrBelowWindowsFolder("c:\\windows\\system32", "C:\\WINDOWS"));
    EXPECT_FALSE(talvun::IsAtOrBelowWindowsFolder("C:\\WINDOWS2\\", "C:\\WINDOWS\\"));
    EXPECT_FALSE(talvun::IsAtOrBelowWindowsFolder("D:\\WINDOWS\\", "C:\\WINDOWS\\"));
    EXPECT_FALSE(talvun::IsAtOrBelowWindowsFolder("\\\\server\\share\\x\\", ""));
}

TEST(FolderSafety, FinalBackslashAddedOnlyWhenMissing) {
    EXPECT_EQ(talvun::WithFinalBackslash("C:\\TALVEN"), "C:\\TALVEN\\");
    EXPECT_EQ(talvun::WithFinalBackslash("C:\\TALVEN\\"), "C:\\TALVEN\\");
    // Even an empty path gains the backslash, giving "\" alone.
    EXPECT_EQ(talvun::WithFinalBackslash(""), "\\");
}

}  // namespace
