/*
 * Exercises the registry wrappers that take a root by name and act on whatever registry is bound
 * through ScopedPlatform. They report problems as message boxes through the bound dialogs. The
 * fixture parses kRegistryText into a MemoryRegistry, binds it with a RecordingDialogs, and resets
 * discovery state around each test, because an empty root name follows Discovery().InstallRoot.
 * Table-driven cases compare each call's result, flattened to text, with the boxes recorded during
 * that call. A FailingRegistry whose every method throws checks which wrappers alert and which
 * fail silently.
 */
#include "talvun/registry_layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/emulated/reg_file.h"
#include "talvun/discovery.h"
#include "talvun/platform_services.h"
#include "tests/support/recording_dialogs.h"

namespace {

using platform::RegistryRoot;
using namespace talvun;

// Path holds a text value, an empty text value and a DWORD of 42. Mixed interleaves non-text
// values with the text values T and U. Integers holds only DWORDs. Tree nests three levels for
// subtree deletion, and the uninstall entry sits under HKEY_LOCAL_MACHINE for the install-root
// test.
constexpr const char* kRegistryText = R"(Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\TALVEN\Path]
"SOFTWARE"="C:\\TALVEN\\"
"EMPTY"=""
"COUNT"=dword:0000002a

[HKEY_CURRENT_USER\Software\TALVEN\Mixed]
"A"=dword:00000001
"B"=dword:00000002
"T"="text"
"C"=hex:01
"E"=hex(2):25,00,41,00,25,00,00,00
"U"="last"

[HKEY_CURRENT_USER\Software\TALVEN\Integers]
"X"=dword:00000001
"Y"=dword:00000002

[HKEY_CURRENT_USER\Software\TALVEN\Tree\Sub\Leaf]
"x"="1"

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\TALVEN]
"DisplayName"="TALVEN"

[HKEY_CLASSES_ROOT\.g98]
@="TALVEN_Grid_Converter"
)";

std::string Flag(bool value) { return value ? "true" : "false"; }

// Puts "|" only between items, so an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text.append(text.empty() ? "" : "|").append(item);
    return text;
}

std::string ReadValuesResult(const std::string& root, const std::string& key) {
    // Seeding both lists with "stale" makes the expectations prove the call clears them, including
    // when it returns false.
    std::vector<std::string> names{"stale"}, values{"stale"};
    const bool read = RegistryReadValues(root, key, names, values);
    return Flag(read) + " [" + Joined(names) + "] [" + Joined(values) + "]";
}

class RegistryLayerTest : public ::testing::Test {
protected:
    // Reset both before and after, so a test that changes InstallRoot cannot leak into the next
    // one.
    void SetUp() override { ResetDiscovery(); }
    void TearDown() override { ResetDiscovery(); }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> boxes;
        // Renders each box as caption, colon and text, matching the expected strings in the case
        // tables.
        for (const auto& box : dialogs.boxes) boxes.push_back(box.caption + ": " + box.text);
        return boxes;
    }

    // Declared before bound, so the registry and dialogs are built before the binding takes their
    // addresses and outlive it on destruction.
    platform::MemoryRegistry registry{platform::parse_reg_file(kRegistryText)};
    test_support::RecordingDialogs dialogs;
    ScopedPlatform bound{PlatformServices{nullptr, &registry, nullptr, &dialogs}};
};

// One table row: a label for failures, the call to run, its expected result as text, and the boxes
// it must show.
struct Case {
    const char* what;
    std::function<std::string()> run;
    std::string result;
    std::vector<std::string> boxes;
};

// Non-string values are reported under this caption with the value name appended directly after
// the colon. Type mismatches in single reads use the "Error" caption instead.
const std::string kNonString = "TALVEN Uninstall: TALVEN Registry Alert!\r\nNon-string value for:";

// Relative paths resolve below \Software\TALVEN, while a leading backslash makes a path absolute.
// Key and value names match without regard to case. "HKEY_CLASSES_ROOT" selects that root, but the
// lower-case spelling falls back to the install root (CurrentUser after a reset), where .g98 is
// absent. Empty or missing text reads give the default silently. A wrong type gives the default
// plus an Error box. ReadValues returns only the text values in order and shows one box per
// skipped value.
TEST_F(RegistryLayerTest, OperationsResultsAndAlerts) {
    const Case cases[] = {
        {"relative path below the suite's key", [] { return Flag(RegistryKeyExists("", "Path")); }, "true", {}},
        {"absolute path", [] { return Flag(RegistryKeyExists("", "\\software\\talven\\PATH")); }, "true", {}},
        {"empty path is the suite's key", [] { return Flag(RegistryKeyExists("", "")); }, "true", {}},
        {"named root", [] { return Flag(RegistryKeyExists("HKEY_CLASSES_ROOT", "\\.G98")); }, "true", {}},
        {"lower-case root name selects the installation root",
         [] { return Flag(RegistryKeyExists("hkey_classes_root", "\\.g98")); }, "false", {}},
        {"missing key", [] { return Flag(RegistryKeyExists("HKEY_USERS", "\\Nothing")); }, "false", {}},
        {"value exists", [] { return Flag(RegistryValueExists("", "Path", "software")); }, "true", {}},
        {"default value exists", [] { return Flag(RegistryValueExists("HKEY_CLASSES_ROOT", "\\.g98", "")); }, "true", {}},
        {"missing value", [] { return Flag(RegistryValueExists("", "Path", "GROUP")); }, "false", {}},
        {"value of a missing key", [] { return Flag(RegistryValueExists("", "None", "GROUP")); }, "false", {}},
        {"read text", [] { return RegistryReadString("", "Path", "SOFTWARE", "def"); }, "C:\\TALVEN\\", {}},
        {"read default value",
         [] { return RegistryReadString("HKEY_CLASSES_ROOT", "\\.g98", "", ""); }, "TALVEN_Grid_Converter", {}},
        {"empty text gives the default", [] { return RegistryReadString("", "Path", "EMPTY", "def"); }, "def", {}},
        {"missing value gives the default", [] { return RegistryReadString("", "Path", "GROUP", "def"); }, "def", {}},
        {"missing key gives the default", [] { return RegistryReadString("", "None", "GROUP", "def"); }, "def", {}},
        {"integer read as text", [] { return RegistryReadString("", "Path", "COUNT", "def"); }, "def",
         {"Error: TALVEN Registry Alert!\r\nInvalid data type for 'COUNT'"}},
        {"read integer", [] { return std::to_string(RegistryReadInteger("", "Path", "COUNT", -1)); }, "42", {}},
        {"missing integer", [] { return std::to_string(RegistryReadInteger("", "Path", "NONE", -1)); }, "-1", {}},
        {"text read as integer", [] { return std::to_string(RegistryReadInteger("", "Path", "SOFTWARE", -1)); }, "-1",
         {"Error: TALVEN Registry Alert!\r\nInvalid data type for 'SOFTWARE'"}},
        {"non-text values reported one by one", [] { return ReadValuesResult("", "Mixed"); },
         "true [T|U] [text|last]",
         {kNonString + "A", kNonString + "B", kNonString + "C", kNonString + "E"}},
        {"key of integers only", [] { return ReadValuesResult("", "\\Software\\TALVEN\\Integers"); }, "false [] []",
         {kNonString + "X", kNonString + "Y"}},
        {"values of a missing key", [] { return ReadValuesResult("", "None"); }, "false [] []", {}},
        {"delete a missing key", [] { return Flag(RegistryDeleteKey("", "\\Software\\TALVEN\\None")); }, "false", {}},
    };
    for (const auto& c : cases) {
        // Cleared before each case so the compared boxes are only those raised by that call.
        dialogs.boxes.clear();
        EXPECT_EQ(c.run(), c.result) << c.what;
        EXPECT_EQ(Boxes(), c.boxes) << c.what;
    }
}

// Deleting Tree also removes Sub and Leaf but leaves the sibling Path. A second delete of the
// now-missing key returns false without a box.
TEST_F(RegistryLayerTest, DeleteKeyRemovesTheWholeSubtree) {
    EXPECT_TRUE(RegistryDeleteKey("", "Tree"));
    EXPECT_FALSE(registry.key_exists(RegistryRoot::CurrentUser, "Software\\TALVEN\\Tree"));
    EXPECT_TRUE(registry.key_exists(RegistryRoot::CurrentUser, "Software\\TALVEN\\Path"));
    EXPECT_FALSE(RegistryDeleteKey("", "Tree"));
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Writes create any missing parent keys. A new value name is appended after the existing ones in
// value_names order. Writing "software" replaces SOFTWARE in its place instead of adding a second
// entry. A path of just "\\" names the root itself, so the write fails.
TEST_F(RegistryLayerTest, WritesCreateMissingParents) {
    EXPECT_TRUE(RegistryWriteString("", "\\Software\\New\\Deep\\Key", "v", "x"));
    EXPECT_EQ(RegistryReadString("", "\\Software\\New\\Deep\\Key", "v", ""), "x");
    EXPECT_TRUE(RegistryWriteInteger("HKEY_USERS", "\\A\\B", "n", 7));
    EXPECT_EQ(RegistryReadInteger("HKEY_USERS", "\\A\\B", "n", -1), 7);
    EXPECT_TRUE(RegistryWriteString("HKEY_CLASSES_ROOT", "\\.g03", "", "TALVEN_Grid_Converter"));
    EXPECT_EQ(RegistryReadString("HKEY_CLASSES_ROOT", "\\.g03", "", ""), "TALVEN_Grid_Converter");
    EXPECT_TRUE(RegistryWriteString("", "Path", "GROUP", "C:\\Group\\"));  // below the suite's key
    EXPECT_EQ(registry.value_names(RegistryRoot::CurrentUser, "Software\\TALVEN\\Path"),
              (std::vector<std::string>{"SOFTWARE", "EMPTY", "COUNT", "GROUP"}));
    EXPECT_TRUE(RegistryWriteString("", "Path", "software", "D:\\"));  // replaced in its place
    EXPECT_EQ(RegistryReadString("", "Path", "SOFTWARE", ""), "D:\\");
    EXPECT_FALSE(RegistryWriteString("", "\\", "v", "x"));  // a root holds no values
    EXPECT_TRUE(dialogs.boxes.empty());
}

// After ResetDiscovery an empty root name means CurrentUser, so the uninstall entry under
// LocalMachine is not found. Once InstallRoot is set, the same call reaches and deletes it.
// RootKeyFromName also accepts the mixed-case "HKEY_local_machine".
TEST_F(RegistryLayerTest, UnnamedRootFollowsTheInstallationRoot) {
    const std::string entry = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN";
    EXPECT_EQ(RootKeyFromName(""), RegistryRoot::CurrentUser);
    EXPECT_FALSE(RegistryDeleteKey("", entry));
    Discovery().InstallRoot = RegistryRoot::LocalMachine;
    EXPECT_EQ(RootKeyFromName("HKEY_local_machine"), RegistryRoot::LocalMachine);
    EXPECT_EQ(RootKeyFromName("HKEY_CURRENT_CONFIG"), RegistryRoot::CurrentConfig);
    EXPECT_TRUE(RegistryDeleteKey("", entry));
    EXPECT_FALSE(registry.key_exists(RegistryRoot::LocalMachine, entry.substr(1)));
}

// An empty path gives the suite's key, a relative path is appended to it with a backslash, and a
// path starting with a backslash is returned unchanged.
TEST(RegistryKeyPaths, ResolveAgainstTheSuitesKey) {
    EXPECT_EQ(ResolveKeyPath(""), "\\Software\\TALVEN");
    EXPECT_EQ(ResolveKeyPath("Path"), "\\Software\\TALVEN\\Path");
    EXPECT_EQ(ResolveKeyPath("\\.g98"), "\\.g98");
}

// A registry whose every call fails, as a platform that refuses access might.
class FailingRegistry final : public platform::Registry {
public:
    // Marked [[noreturn]] so each override with a return type can end on this call without a
    // return statement.
    [[noreturn]] static void Fail() { throw std::runtime_error("access denied"); }
    bool key_exists(RegistryRoot, std::string_view) const override { Fail(); }
    bool create_key(RegistryRoot, std::string_view) override { Fail(); }
    bool delete_key(RegistryRoot, std::string_view) override { Fail(); }
    std::optional<std::vector<std::string>> value_names(RegistryRoot, std::string_view) const override { Fail(); }
    std::optional<std::vector<std::string>> subkey_names(RegistryRoot, std::string_view) const override { Fail(); }
    std::optional<platform::RegistryValue> get_value(RegistryRoot, std::string_view, std::string_view) const override {
        Fail();
    }
    bool set_value(RegistryRoot, std::string_view, std::string_view, const platform::RegistryValue&) override { Fail(); }
    bool delete_value(RegistryRoot, std::string_view, std::string_view) override { Fail(); }
};

// KeyExists, ValueExists and DeleteKey return false and show an "Error in" box. KeyExists names
// the resolved full path, ValueExists names the value and DeleteKey names the path as given. These
// captions have a space after "Alert!". The two reads return their default and show the
// exception's message. Writes and ReadValues fail without any box. Every box must use the Stop
// icon with an Ok button.
TEST(RegistryLayerFailures, AlertsAndSilentFailures) {
    FailingRegistry registry;
    test_support::RecordingDialogs dialogs;
    // Binds the failing registry for this test only, since this test uses no fixture.
    ScopedPlatform bound{PlatformServices{nullptr, &registry, nullptr, &dialogs}};
    const Case cases[] = {
        {"KeyExists", [] { return Flag(RegistryKeyExists("", "Path")); }, "false",
         {"Error: TALVEN Registry Alert! \r\nError in KeyExists:\\Software\\TALVEN\\Path"}},
        {"ValueExists", [] { return Flag(RegistryValueExists("", "\\x", "Name")); }, "false",
         {"Error: TALVEN Registry Alert! \r\nError in ValueExists:Name"}},
        {"DeleteKey", [] { return Flag(RegistryDeleteKey("HKEY_USERS", "\\x\\y")); }, "false",
         {"Error: TALVEN Registry Alert! \r\nError in DeleteKey:\\x\\y"}},
        {"ReadString", [] { return RegistryReadString("", "", "v", "def"); }, "def",
         {"Error: TALVEN Registry Alert!\r\naccess denied"}},
        {"ReadInteger", [] { return std::to_string(RegistryReadInteger("", "", "v", 5)); }, "5",
         {"Error: TALVEN Registry Alert!\r\naccess denied"}},
        {"WriteString", [] { return Flag(RegistryWriteString("", "\\a\\b", "v", "x")); }, "false", {}},
        {"WriteInteger", [] { return Flag(RegistryWriteInteger("", "\\a\\b", "v", 1)); }, "false", {}},
        {"ReadValues", [] { return ReadValuesResult("", "Path"); }, "false [] []", {}},
    };
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        EXPECT_EQ(c.run(), c.result) << c.what;
        std::vector<std::string> boxes;
        for (const auto& box : dialogs.boxes) {
            boxes.push_back(box.caption + ": " + box.text);
            EXPECT_EQ(box.icon, platform::Icon::Stop) << c.what;
            EXPECT_EQ(box.buttons, platform::Buttons::Ok) << c.what;
        }
        EXPECT_EQ(boxes, c.boxes) << c.what;
    }
}

}  // namespace
