/*
 * Checks ProgramGroupsFor, which chooses the per-user and target Start Menu folders for the
 * suite's group. It works from a Windows version string, a user name, a user kind and a callback
 * that says whether a folder exists. For named versions the expected folders follow from the
 * version and user kind alone. For an unrecognised version the function probes candidate Programs
 * folders through the callback.
 */
#include "talvun/program_groups.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Each expected folder ends in the group name followed by a backslash.
const char* const kXpUser = "C:\\Documents and Settings\\ann\\Start Menu\\Programs\\TALVEN\\";
const char* const kXpAll = "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\TALVEN\\";
const char* const kNtUser = "C:\\WinNT\\Profiles\\ann\\Start Menu\\Programs\\TALVEN\\";
const char* const kNtAll = "C:\\WinNT\\Profiles\\All Users\\Start Menu\\Programs\\TALVEN\\";
const char* const k9x = "C:\\Windows\\Start Menu\\Programs\\TALVEN\\";
constexpr talvun::UserKind kUser = talvun::UserKind::User;
constexpr talvun::UserKind kAdmin = talvun::UserKind::PowerUserOrAdministrator;

// On XP, 2000 and NT a power user or administrator gets the All Users folder as target, while the
// user folder stays per-user. Windows 2000 shares XP's Documents and Settings layout. On 95, 98
// and ME both folders are the same whatever the user kind.
TEST(ProgramGroups, ByVersionAndUserType) {
    struct Case { const char* version; talvun::UserKind user_type; const char* user; const char* target; };
    const Case cases[] = {
        {"Windows XP", kUser, kXpUser, kXpUser},     {"Windows XP", kAdmin, kXpUser, kXpAll},
        {"Windows 2000", kAdmin, kXpUser, kXpAll},    {"Windows NT", kUser, kNtUser, kNtUser},
        {"Windows NT", kAdmin, kNtUser, kNtAll},      {"Windows 95", kAdmin, k9x, k9x},
        {"Windows 98", kUser, k9x, k9x},             {"Windows ME", kAdmin, k9x, k9x},
    };
    // No folder exists, which shows that named versions do not need the existence probe to produce
    // their folders.
    const auto nothing = [](const std::string&) { return false; };
    for (const auto& c : cases) {
        const auto groups = talvun::ProgramGroupsFor(c.version, "ann", c.user_type, nothing);
        EXPECT_EQ(groups.UserGroupFolder, c.user) << c.version << ' ' << (c.user_type == kAdmin ? "machine-wide" : "user");
        EXPECT_EQ(groups.TargetGroupFolder, c.target) << c.version << ' ' << (c.user_type == kAdmin ? "machine-wide" : "user");
    }
}

// With an empty version, the first Programs folder the callback reports takes precedence, in the
// order XP, NT, 9x, and the group name is appended to it. When none exists, both folders are empty
// strings.
TEST(ProgramGroups, OtherVersionsTakeTheFirstExistingProgramsFolder) {
    const std::string xp = "C:\\Documents and Settings\\All Users\\Start Menu\\Programs";
    const std::string nt = "C:\\WinNT\\Profiles\\ALL Users\\Start Menu\\Programs";
    const std::string w9x = "C:\\Windows\\Start Menu\\Programs";
    struct Case { std::set<std::string> existing; const char* user; const char* target; };
    const Case cases[] = {
        {{xp, nt, w9x}, kXpUser, kXpAll},
        {{nt, w9x}, kNtUser, kNtAll},
        {{w9x}, k9x, k9x},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        // Captures the current case by reference, so each call sees only that case's set of
        // existing folders.
        const auto exists = [&](const std::string& folder) { return c.existing.count(folder) > 0; };
        const auto groups = talvun::ProgramGroupsFor("", "ann", kAdmin, exists);
        EXPECT_EQ(groups.UserGroupFolder, c.user);
        EXPECT_EQ(groups.TargetGroupFolder, c.target);
    }
}

}  // namespace
