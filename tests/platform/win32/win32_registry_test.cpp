// Win32Registry on the real registry, below a key of its own that each test removes again.
#include "platform/win32/win32_registry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using platform::RegistryRoot;
using platform::RegistryValue;
using platform::Win32Registry;

// Each test works below a key named after the process id under the current user's root, so two
// test processes at once do not share keys.
class Win32RegistryTest : public ::testing::Test {
protected:
    // TearDown runs after every test, even one ended early by a failed ASSERT, so a failure leaves
    // no keys behind. Its result is ignored because a test may never have made the base key.
    void TearDown() override { registry.delete_key(RegistryRoot::CurrentUser, base); }
    // Joins a path below base with one backslash. For process 1234, at("Talven") gives
    // "Software\\TalvenTest1234\\Talven".
    std::string at(const std::string& path) const { return base + "\\" + path; }

    Win32Registry registry;
    const std::string base = "Software\\TalvenTest" + std::to_string(GetCurrentProcessId());
};

TEST_F(Win32RegistryTest, KeysAreMadeWithTheirLevelsAndDeletedWithEverythingBelow) {
    const auto root = RegistryRoot::CurrentUser;
    // The base key must not exist yet, or the checks below would see keys left over from an
    // earlier run.
    EXPECT_FALSE(registry.key_exists(root, base));
    // create_key makes every missing level in one call: Talven, Settings and Old are all new here.
    ASSERT_TRUE(registry.create_key(root, at("Talven\\Settings\\Old")));
    EXPECT_TRUE(registry.key_exists(root, at("talven\\SETTINGS")));  // without regard to case
    ASSERT_TRUE(registry.create_key(root, at("Talven\\Other")));
    ASSERT_TRUE(registry.set_value(root, at("Talven\\Settings\\Old"), "Path", RegistryValue::text("C:\\TALVEN")));
    // Only direct children are listed, expected in alphabetical order. "Old" is a grandchild and
    // does not appear.
    EXPECT_EQ(registry.subkey_names(root, at("Talven")), (std::vector<std::string>{"Other", "Settings"}));
    // A missing key gives an empty optional, which is distinct from a key with no subkeys.
    EXPECT_FALSE(registry.subkey_names(root, at("Missing")).has_value());

    // Deleting Settings also removes Old below it, even though Old holds a value. The sibling
    // Other stays.
    EXPECT_TRUE(registry.delete_key(root, at("Talven\\Settings")));
    EXPECT_FALSE(registry.key_exists(root, at("Talven\\Settings\\Old")));
    EXPECT_TRUE(registry.key_exists(root, at("Talven\\Other")));
    EXPECT_FALSE(registry.delete_key(root, at("Talven\\Settings"))) << "gone already";
    // An empty path names the root itself: delete_key refuses it, while key_exists reports it
    // present.
    EXPECT_FALSE(registry.delete_key(root, "")) << "a root stays";
    EXPECT_TRUE(registry.key_exists(root, "")) << "the root itself";
    // Each of these paths has a leading backslash, an empty level or a trailing backslash. Both
    // calls reject them, even though "Software" itself exists.
    for (const char* path : {"\\Software", "Software\\\\Wine", "Software\\"}) {
        EXPECT_FALSE(registry.key_exists(root, path)) << path;
        EXPECT_FALSE(registry.create_key(root, path)) << path;
    }
}

TEST_F(Win32RegistryTest, ValuesOfEveryTypeReadBackAsStored) {
    const auto root = RegistryRoot::CurrentUser;
    ASSERT_TRUE(registry.create_key(root, base));
    RegistryValue binary;
    binary.type = platform::reg_type::kBinary;
    binary.data = {0x00, 0xFF, 0x10};
    RegistryValue multi;
    multi.type = platform::reg_type::kMultiText;
    // The multi-text data is built as two bytes per character, the character then a zero. The
    // length argument keeps the embedded zeros of "a\0b\0\0", so the five characters give ten
    // bytes: "a", "b" and two terminating zeros.
    for (char c : std::string("a\0b\0\0", 5)) multi.data.insert(multi.data.end(), {static_cast<std::uint8_t>(c), 0});
    // The empty name addresses the key's default value. The "Text" value contains a non-ASCII
    // letter, so its encoding must survive the round trip.
    const std::pair<const char*, RegistryValue> values[] = {
        {"", RegistryValue::text("default value")},
        {"Text", RegistryValue::text("C:\\TALVEN\\Wörter")},
        {"Expandable", RegistryValue::text("%WINDIR%\\talven_.ini", platform::reg_type::kExpandableText)},
        {"Number", RegistryValue::dword(0x12345678)},
        {"Binary", binary},
        {"Multi", multi},
    };
    for (const auto& [name, value] : values) ASSERT_TRUE(registry.set_value(root, base, name, value)) << name;
    // Each value must come back equal in both type and bytes.
    for (const auto& [name, value] : values) EXPECT_EQ(registry.get_value(root, base, name), value) << name;
    // Value names are matched without regard to case: "text" finds "Text".
    EXPECT_EQ(registry.get_value(root, base, "text")->as_text(), "C:\\TALVEN\\Wörter");
    EXPECT_EQ(registry.get_value(root, base, "Number")->as_dword(), 0x12345678u);
    const auto names = registry.value_names(root, base);
    ASSERT_TRUE(names.has_value());
    // There are six names, because the default value counts as one.
    EXPECT_EQ(names->size(), 6u);

    // Setting an existing name replaces its value.
    EXPECT_TRUE(registry.set_value(root, base, "Number", RegistryValue::dword(7)));
    EXPECT_EQ(registry.get_value(root, base, "Number")->as_dword(), 7u);
    // delete_value also ignores case. Deleting the same value a second time fails.
    EXPECT_TRUE(registry.delete_value(root, base, "NUMBER"));
    EXPECT_FALSE(registry.get_value(root, base, "Number").has_value());
    EXPECT_FALSE(registry.delete_value(root, base, "Number"));
    EXPECT_FALSE(registry.set_value(root, at("Missing"), "x", RegistryValue::dword(1))) << "no such key";
    EXPECT_FALSE(registry.get_value(root, at("Missing"), "x").has_value());
    // An empty path names the root itself, and no value can be set there.
    EXPECT_FALSE(registry.set_value(root, "", "x", RegistryValue::dword(1))) << "values lie below a root";
}

// The suite's 32-bit installer wrote its machine-wide keys into the 32-bit view of a 64-bit
// Windows; the registry looks there.
TEST_F(Win32RegistryTest, MachineKeysLieInTheThirtyTwoBitView) {
    // This key lies outside base, so TearDown does not remove it. The test deletes the key itself
    // before checking the status, so a failed check leaves nothing on the machine.
    const std::string key = "Software\\TalvenViewTest" + std::to_string(GetCurrentProcessId());
    // Writing machine-wide keys needs rights the test account may lack, so the test is skipped
    // rather than failed.
    if (!registry.create_key(RegistryRoot::LocalMachine, key)) GTEST_SKIP() << "the machine's keys cannot be written here";
    HKEY opened = nullptr;
    const std::wstring redirected = L"Software\\Wow6432Node\\TalvenViewTest" + std::to_wstring(GetCurrentProcessId());
    // KEY_WOW64_64KEY opens the 64-bit view, where keys of the 32-bit view appear below
    // Wow6432Node. Success therefore shows that create_key wrote into the 32-bit view.
    const LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, redirected.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &opened);
    // Only the status matters, so the handle is closed at once.
    if (opened) RegCloseKey(opened);
    EXPECT_TRUE(registry.delete_key(RegistryRoot::LocalMachine, key));
    EXPECT_EQ(status, ERROR_SUCCESS);
    EXPECT_FALSE(registry.key_exists(RegistryRoot::LocalMachine, key));
}

// A key directly below a root is deleted in the view it was made in: under Wine, class keys
// of the 32-bit view are not those of the 64-bit one.
TEST_F(Win32RegistryTest, KeyDirectlyBelowARootIsDeletedInItsView) {
    const std::string key = ".talventest" + std::to_string(GetCurrentProcessId());
    // Making "\\shell" as well means the class key has a child, which the delete at the end must
    // also remove.
    if (!registry.create_key(RegistryRoot::ClassesRoot, key + "\\shell"))
        GTEST_SKIP() << "the class keys cannot be written here";
    ASSERT_TRUE(registry.set_value(RegistryRoot::ClassesRoot, key, "", RegistryValue::text("talvenfile")));
    EXPECT_TRUE(registry.delete_key(RegistryRoot::ClassesRoot, key));
    EXPECT_FALSE(registry.key_exists(RegistryRoot::ClassesRoot, key));
    // The child is gone along with its parent.
    EXPECT_FALSE(registry.key_exists(RegistryRoot::ClassesRoot, key + "\\shell"));
}

}  // namespace
