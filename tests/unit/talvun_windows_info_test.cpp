/*
 * Tests DriveKind, WindowsVersionName, WindowsFolder and CurrentUserName against FakeSystem, a
 * Windows system that ScopedPlatform binds in, so that each function reads drives, folder, user
 * and version from fields a test sets. FakeSystem answers drive_type and drive_size_readable from
 * a map keyed by root string. Its size_read_quietly becomes false if any size is read while
 * errors_shown is true. Each test changes the fake's fields and then calls the function under
 * test, which reads them again on every call.
 */
#include "talvun/windows_info.h"

#include <gtest/gtest.h>

#include <map>

#include "talvun/platform_services.h"

namespace {

using namespace talvun;
using platform::PlatformFamily;

// A system whose drives, folder, user and version a test sets; it records whether the
// critical-error dialogs were off while a drive's size was read.
class FakeSystem final : public platform::WindowsSystem {
public:
    // type is what drive_type returns for the root, and readable is what drive_size_readable
    // returns.
    struct Drive {
        int type;
        bool readable;
    };

    std::string windows_folder() const override { return folder; }
    std::optional<std::string> user_name() const override { return user; }
    platform::WindowsVersion version() const override { return windows_version; }
    int drive_type(std::string_view root) const override {
        const auto found = drives.find(std::string(root));
        return found == drives.end() ? 1 : found->second.type;
    }
    bool drive_size_readable(std::string_view root) const override {
        // Starts true and latches false at the first size read made with dialogs on, so a test
        // that reads no size still passes.
        size_read_quietly = size_read_quietly && !errors_shown;
        const auto found = drives.find(std::string(root));
        return found != drives.end() && found->second.readable;
    }
    bool is_user_profile_folder(std::string_view) const override { return false; }
    bool set_critical_errors_shown(bool shown) override {
        const bool previous = errors_shown;
        errors_shown = shown;
        return previous;
    }

    std::string folder = "C:\\WINDOWS";
    std::optional<std::string> user = "ann";
    platform::WindowsVersion windows_version;
    std::map<std::string, Drive> drives;
    // Starts with dialogs on, so DriveKind must turn them off itself before reading sizes and turn
    // them on again afterwards.
    bool errors_shown = true;
    // Mutable because drive_size_readable, a const override, updates it.
    mutable bool size_read_quietly = true;
};

class WindowsInfoTest : public ::testing::Test {
protected:
    FakeSystem system;
    // Declared after system, so the fake exists before bound points at it and outlives it; only
    // the third service slot is filled.
    ScopedPlatform bound{PlatformServices{nullptr, nullptr, &system, nullptr}};
};

TEST_F(WindowsInfoTest, DriveKindForEveryKind) {
    // Together with the cases, this pairs the type numbers with kinds: 2 removable, 3 fixed, 5
    // CD/DVD, 4 remote, 6 RAM disk, 0 undetermined; H: shows that an unreadable size outranks its
    // type 5.
    system.drives = {
        {"A:\\", {2, true}}, {"C:\\", {3, true}}, {"D:\\", {5, true}}, {"E:\\", {4, true}},
        {"F:\\", {6, true}}, {"G:\\", {0, true}}, {"H:\\", {5, false}}, {"Z:\\", {1, true}},
    };
    struct Case {
        const char* path;
        int kind;
    };
    // "c:\\talven\\" expecting kFixed shows that DriveKind asks for the root as "C:\\", since the
    // fake matches keys exactly; every path without a letter, a colon and a backslash gives
    // kNoRootFolder, including "1:\\".
    const Case cases[] = {
        {"", drive_kind::kNoRootFolder},
        {"\\\\server\\share\\TALVEN\\", drive_kind::kNetworkPath},
        {"\\\\", drive_kind::kNetworkPath},
        {"A:\\", drive_kind::kRemovable},
        {"c:\\talven\\", drive_kind::kFixed},
        {"D:\\TLVN\\", drive_kind::kCdDvd},
        {"E:\\data", drive_kind::kRemote},
        {"F:\\", drive_kind::kRamDisk},
        {"G:\\", drive_kind::kUndetermined},
        {"H:\\", drive_kind::kNotReady},
        {"Y:\\", drive_kind::kNotReady},  // no root folder: its size cannot be read
        {"Z:\\", drive_kind::kNoRootFolder},
        {"C:", drive_kind::kNoRootFolder},
        {"C:TALVEN", drive_kind::kNoRootFolder},
        {"C:/TALVEN", drive_kind::kNoRootFolder},
        {"1:\\", drive_kind::kNoRootFolder},
        {"\\TALVEN\\", drive_kind::kNoRootFolder},
        {"TALVEN\\", drive_kind::kNoRootFolder},
    };
    // Streaming c.path names the failing case in the message.
    for (const auto& c : cases) EXPECT_EQ(DriveKind(c.path), c.kind) << c.path;
    // True here means that every size read in the loop was made with the dialogs off.
    EXPECT_TRUE(system.size_read_quietly);
    EXPECT_TRUE(system.errors_shown);  // restored afterwards
}

TEST_F(WindowsInfoTest, WindowsVersionNameForEveryRow) {
    struct Case {
        PlatformFamily family;
        int major;
        int minor;
        const char* name;
    };
    const Case cases[] = {
        {PlatformFamily::NT, 3, 51, "Windows NT"},      {PlatformFamily::NT, 4, 0, "Windows NT"},
        {PlatformFamily::NT, 5, 0, "Windows 2000"},     {PlatformFamily::NT, 5, 1, "Windows XP"},
        {PlatformFamily::NT, 5, 2, "Windows XP"},       {PlatformFamily::NT, 6, 0, ""},
        {PlatformFamily::NT, 10, 0, ""},                {PlatformFamily::Windows95, 4, 0, "Windows 95"},
        {PlatformFamily::Windows95, 4, 90, "Windows ME"}, {PlatformFamily::Windows95, 4, 10, "Windows 98"},
        {PlatformFamily::Windows95, 4, 3, "Windows 98"}, {PlatformFamily::Win32s, 3, 1, "Win32s"},
    };
    for (const auto& c : cases) {
        // Set for each case, since WindowsVersionName reads the version from the fake on each
        // call.
        system.windows_version = {c.family, c.major, c.minor};
        EXPECT_EQ(WindowsVersionName(), c.name) << c.major << "." << c.minor;
    }
}

TEST_F(WindowsInfoTest, WindowsFolderEndsWithABackslashAndFitsItsBuffer) {
    EXPECT_EQ(WindowsFolder(), "C:\\WINDOWS\\");
    system.folder = "D:\\WinNT\\";
    EXPECT_EQ(WindowsFolder(), "D:\\WinNT\\");
    // With the added backslash the result is 144 characters; one more 'w' makes the folder itself
    // 144, and WindowsFolder then returns "" rather than part of it.
    system.folder = "C:\\" + std::string(140, 'w');  // 143 characters still fit
    EXPECT_EQ(WindowsFolder(), system.folder + "\\");
    system.folder += "w";
    EXPECT_EQ(WindowsFolder(), "");
}

TEST_F(WindowsInfoTest, CurrentUserNameFitsItsBuffer) {
    EXPECT_EQ(CurrentUserName(), "ann");
    // 39 characters come back whole, 40 give "", and an absent user also gives "".
    system.user = std::string(39, 'u');
    EXPECT_EQ(CurrentUserName(), std::string(39, 'u'));
    system.user = std::string(40, 'u');
    EXPECT_EQ(CurrentUserName(), "");
    system.user.reset();
    EXPECT_EQ(CurrentUserName(), "");
}

}  // namespace
