// Win32System on the real platform.
#include "platform/win32/win32_system.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/win32_files.h"

namespace {

using platform::Win32System;
namespace drive = platform::drive_type;

// A drive letter the machine does not have.
std::string absent_root() {
    // GetLogicalDrives returns a mask with bit 0 for A, so 'Q' tests bit 16; the loop scans Z down
    // to D and returns the first unused letter as a root such as "Q:\", or an empty string when
    // all of D to Z are in use.
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'Z'; letter >= 'D'; --letter)
        if (!(drives & (1u << (letter - 'A')))) return std::string(1, letter) + ":\\";
    return {};
}

TEST(Win32System, ReportsTheWindowsFolderUserAndVersion) {
    const Win32System system;
    const std::string folder = system.windows_folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(platform::Win32Files().folder_exists(folder)) << folder;
    EXPECT_TRUE(platform::Win32Files().file_exists(folder + "\\win.ini") ||
                platform::Win32Files().folder_exists(folder + "\\system32"));
    const auto user = system.user_name();
    ASSERT_TRUE(user.has_value());
    EXPECT_FALSE(user->empty());
    const platform::WindowsVersion version = system.version();
    EXPECT_EQ(version.family, platform::PlatformFamily::NT);
    EXPECT_GE(version.major, 5);
}

TEST(Win32System, DriveTypesAndSizes) {
    const Win32System system;
    // The first three characters give the root, e.g. "C:\" from "C:\Windows".
    const std::string windows_root = system.windows_folder().substr(0, 3);
    EXPECT_EQ(system.drive_type(windows_root), drive::kFixed) << windows_root;
    EXPECT_TRUE(system.drive_size_readable(windows_root));
    const std::string absent = absent_root();
    ASSERT_FALSE(absent.empty());
    EXPECT_EQ(system.drive_type(absent), drive::kNoRootFolder) << absent;
    EXPECT_FALSE(system.drive_size_readable(absent));
}

// The test records the mode found at the start and puts it back at the end, whatever it was.
TEST(Win32System, CriticalErrorsAreSwitchedAndRestored) {
    Win32System system;
    const bool shown_at_start = (GetErrorMode() & SEM_FAILCRITICALERRORS) == 0;
    {
        const platform::CriticalErrorsOff off(system);
        EXPECT_NE(GetErrorMode() & SEM_FAILCRITICALERRORS, 0u);
        // set_critical_errors_shown returns the earlier state, true when errors were shown; here
        // it is false because the guard has already turned them off.
        EXPECT_FALSE(system.set_critical_errors_shown(false)) << "already off";
        EXPECT_NE(GetErrorMode() & SEM_FAILCRITICALERRORS, 0u);
    }
    // Leaving the guard's scope restores the mode found at the start.
    EXPECT_EQ((GetErrorMode() & SEM_FAILCRITICALERRORS) == 0, shown_at_start);
    EXPECT_EQ(system.set_critical_errors_shown(true), shown_at_start);
    EXPECT_EQ(GetErrorMode() & SEM_FAILCRITICALERRORS, 0u);
    system.set_critical_errors_shown(shown_at_start);
}

}  // namespace
