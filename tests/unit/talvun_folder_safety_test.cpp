#include "talvun/folder_safety.h"

#include <gtest/gtest.h>

namespace {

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

TEST(FolderSafety, RefusesTheWindowsFolderInAnySpelling) {
    for (const char* folder : {"C:\\WINDOWS\\", "c:\\windows", "C:\\Windows.\\", "C:\\WINDOWS \\"})
        EXPECT_FALSE(talvun::IsDeletionFolder(folder, "C:\\WINDOWS\\")) << folder;
    EXPECT_TRUE(talvun::IsDeletionFolder("C:\\WINDOWS\\TALVEN\\", "C:\\WINDOWS\\"));
    EXPECT_TRUE(talvun::IsDeletionFolder("C:\\WINDOWS\\", "D:\\WINNT"));
    EXPECT_FALSE(talvun::IsDeletionFolder("D:\\WINNT\\", "d:\\winnt"));
}

TEST(FolderSafety, FinalBackslashAddedOnlyWhenMissing) {
    EXPECT_EQ(talvun::WithFinalBackslash("C:\\TALVEN"), "C:\\TALVEN\\");
    EXPECT_EQ(talvun::WithFinalBackslash("C:\\TALVEN\\"), "C:\\TALVEN\\");
    EXPECT_EQ(talvun::WithFinalBackslash(""), "\\");
}

}  // namespace
