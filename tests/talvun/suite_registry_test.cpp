/*
 * Tests the registry operations that take the registry and a RegistryRoot directly and return a
 * RegistryResult holding the value and a list of alerts, rather than showing boxes. The seed data
 * and cases mirror the name-rooted layer, so alert texts match its box texts, with an Error or
 * Plain kind in place of a caption. The Of overloads flatten each result type into an Outcome, and
 * Check compares it with the row. Writes return a plain bool and carry no alerts.
 */
#include "talvun/suite_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/emulated/reg_file.h"

namespace {

using platform::RegistryRoot;
using namespace talvun;

// Path holds a text value, an empty text value and a DWORD of 42. Mixed interleaves non-text
// values with T and U. Integers holds only DWORDs. Tree nests three levels, and the uninstall
// entry sits under HKEY_LOCAL_MACHINE.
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

// Prefixes each alert with its kind, so the expected strings show whether it was an Error or a
// Plain alert.
std::vector<std::string> Shown(const std::vector<RegistryAlert>& alerts) {
    std::vector<std::string> shown;
    for (const auto& alert : alerts)
        shown.push_back((alert.box == RegistryAlert::Box::Error ? "Error: " : "Plain: ") + alert.text);
    return shown;
}

// An operation's result as text, and its alerts.
struct Outcome {
    std::string result;
    std::vector<std::string> alerts;
};

Outcome Of(const RegistryResult<bool>& r) { return {Flag(r.value), Shown(r.alerts)}; }
Outcome Of(const RegistryResult<std::string>& r) { return {r.value, Shown(r.alerts)}; }
Outcome Of(const RegistryResult<int>& r) { return {std::to_string(r.value), Shown(r.alerts)}; }
// Joins name=text pairs with "|" inside brackets, so an empty list reads "[]".
Outcome Of(const RegistryResult<std::vector<NamedText>>& r) {
    std::string text;
    for (const auto& value : r.value) text.append(text.empty() ? "" : "|").append(value.name + "=" + value.text);
    return {"[" + text + "]", Shown(r.alerts)};
}

struct Case {
    const char* what;
    std::function<Outcome()> run;
    std::string result;
    std::vector<std::string> alerts;
};

// Compares the value first and then the alerts, each tagged with the row's label.
void Check(const Case& c) {
    const Outcome outcome = c.run();
    EXPECT_EQ(outcome.result, c.result) << c.what;
    EXPECT_EQ(outcome.alerts, c.alerts) << c.what;
}

// A fresh registry per test. No discovery state is involved, because every call names its root.
class SuiteRegistryTest : public ::testing::Test {
protected:
    platform::MemoryRegistry registry{platform::parse_reg_file(kRegistryText)};
};

// Skipped non-text values are Plain alerts, whereas a type mismatch in a single read is an Error
// alert.
const std::string kNonString = "Plain: TALVEN Registry Alert!\r\nNon-string value for:";
constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
constexpr RegistryRoot kClasses = RegistryRoot::ClassesRoot;

// Key and value names match without regard to case, and relative paths resolve below
// \Software\TALVEN. Empty or missing text gives the default with no alert. A wrong type gives the
// default plus an Error alert. ReadValues keeps only the text values in order, with one Plain
// alert per skipped value, and a missing key yields an empty list silently.
TEST_F(SuiteRegistryTest, OperationsResultsAndAlerts) {
    platform::MemoryRegistry& r = registry;
    const Case cases[] = {
        {"relative path below the suite's key", [&] { return Of(RegistryKeyExists(r, kUser, "Path")); }, "true", {}},
        {"absolute path", [&] { return Of(RegistryKeyExists(r, kUser, "\\software\\talven\\PATH")); }, "true", {}},
        {"empty path is the suite's key", [&] { return Of(RegistryKeyExists(r, kUser, "")); }, "true", {}},
        {"named root", [&] { return Of(RegistryKeyExists(r, kClasses, "\\.G98")); }, "true", {}},
        {"missing key", [&] { return Of(RegistryKeyExists(r, RegistryRoot::Users, "\\Nothing")); }, "false", {}},
        {"value exists", [&] { return Of(RegistryValueExists(r, kUser, "Path", "software")); }, "true", {}},
        {"default value exists", [&] { return Of(RegistryValueExists(r, kClasses, "\\.g98", "")); }, "true", {}},
        {"missing value", [&] { return Of(RegistryValueExists(r, kUser, "Path", "GROUP")); }, "false", {}},
        {"value of a missing key", [&] { return Of(RegistryValueExists(r, kUser, "None", "GROUP")); }, "false", {}},
        {"read text", [&] { return Of(RegistryReadString(r, kUser, "Path", "SOFTWARE", "def")); }, "C:\\TALVEN\\", {}},
        {"read default value", [&] { return Of(RegistryReadString(r, kClasses, "\\.g98", "", "")); },
         "TALVEN_Grid_Converter", {}},
        {"empty text gives the default", [&] { return Of(RegistryReadString(r, kUser, "Path", "EMPTY", "def")); }, "def",
         {}},
        {"missing value gives the default", [&] { return Of(RegistryReadString(r, kUser, "Path", "GROUP", "def")); },
         "def", {}},
        {"missing key gives the default", [&] { return Of(RegistryReadString(r, kUser, "None", "GROUP", "def")); }, "def",
         {}},
        {"integer read as text", [&] { return Of(RegistryReadString(r, kUser, "Path", "COUNT", "def")); }, "def",
         {"Error: TALVEN Registry Alert!\r\nInvalid data type for 'COUNT'"}},
        {"read integer", [&] { return Of(RegistryReadInteger(r, kUser, "Path", "COUNT", -1)); }, "42", {}},
        {"missing integer", [&] { return Of(RegistryReadInteger(r, kUser, "Path", "NONE", -1)); }, "-1", {}},
        {"text read as integer", [&] { return Of(RegistryReadInteger(r, kUser, "Path", "SOFTWARE", -1)); }, "-1",
         {"Error: TALVEN Registry Alert!\r\nInvalid data type for 'SOFTWARE'"}},
        {"non-text values reported one by one", [&] { return Of(RegistryReadValues(r, kUser, "Mixed")); },
         "[T=text|U=last]", {kNonString + "A", kNonString + "B", kNonString + "C", kNonString + "E"}},
        {"key of integers only", [&] { return Of(RegistryReadValues(r, kUser, "\\Software\\TALVEN\\Integers")); }, "[]",
         {kNonString + "X", kNonString + "Y"}},
        {"values of a missing key", [&] { return Of(RegistryReadValues(r, kUser, "None")); }, "[]", {}},
        {"delete a missing key", [&] { return Of(RegistryDeleteKey(r, kUser, "\\Software\\TALVEN\\None")); }, "false",
         {}},
    };
    for (const auto& c : cases) Check(c);
}

// Deleting Tree takes its whole subtree and no alert. Because the root is explicit, the uninstall
// entry is not found under CurrentUser but is deleted under LocalMachine.
TEST_F(SuiteRegistryTest, DeleteKeyRemovesTheWholeSubtree) {
    const auto deleted = RegistryDeleteKey(registry, kUser, "Tree");
    EXPECT_TRUE(deleted.value);
    EXPECT_TRUE(deleted.alerts.empty());
    EXPECT_FALSE(registry.key_exists(kUser, "Software\\TALVEN\\Tree"));
    EXPECT_TRUE(registry.key_exists(kUser, "Software\\TALVEN\\Path"));
    EXPECT_FALSE(RegistryDeleteKey(registry, kUser, "Tree").value);
    const std::string entry = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN";
    EXPECT_FALSE(RegistryDeleteKey(registry, kUser, entry).value);
    EXPECT_TRUE(RegistryDeleteKey(registry, RegistryRoot::LocalMachine, entry).value);
    EXPECT_FALSE(registry.key_exists(RegistryRoot::LocalMachine, entry.substr(1)));
}

// Writes create missing parents. A new value is appended after the existing names, and a
// differently cased name replaces the existing value in its place. A bare "\\" path names the
// root, which cannot hold values.
TEST_F(SuiteRegistryTest, WritesCreateMissingParents) {
    EXPECT_TRUE(RegistryWriteString(registry, kUser, "\\Software\\New\\Deep\\Key", "v", "x"));
    EXPECT_EQ(RegistryReadString(registry, kUser, "\\Software\\New\\Deep\\Key", "v", "").value, "x");
    EXPECT_TRUE(RegistryWriteInteger(registry, RegistryRoot::Users, "\\A\\B", "n", 7));
    EXPECT_EQ(RegistryReadInteger(registry, RegistryRoot::Users, "\\A\\B", "n", -1).value, 7);
    EXPECT_TRUE(RegistryWriteString(registry, kClasses, "\\.g03", "", "TALVEN_Grid_Converter"));
    EXPECT_EQ(RegistryReadString(registry, kClasses, "\\.g03", "", "").value, "TALVEN_Grid_Converter");
    EXPECT_TRUE(RegistryWriteString(registry, kUser, "Path", "GROUP", "C:\\Group\\"));  // below the suite's key
    EXPECT_EQ(registry.value_names(kUser, "Software\\TALVEN\\Path"),
              (std::vector<std::string>{"SOFTWARE", "EMPTY", "COUNT", "GROUP"}));
    EXPECT_TRUE(RegistryWriteString(registry, kUser, "Path", "software", "D:\\"));  // replaced in its place
    EXPECT_EQ(RegistryReadString(registry, kUser, "Path", "SOFTWARE", "").value, "D:\\");
    EXPECT_FALSE(RegistryWriteString(registry, kUser, "\\", "v", "x"));  // a root holds no values
}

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

// Alerts are returned rather than shown, with the same texts as the dialog layer. KeyExists
// reports the resolved path, ValueExists the value name, and DeleteKey the path as given. Reads
// return their default with the exception's message. Writes return only a bool, so they are
// wrapped with no alerts. ReadValues fails with an empty list and no alert.
TEST(SuiteRegistryFailures, AlertsAndSilentFailures) {
    FailingRegistry r;
    const Case cases[] = {
        {"KeyExists", [&] { return Of(RegistryKeyExists(r, kUser, "Path")); }, "false",
         {"Error: TALVEN Registry Alert! \r\nError in KeyExists:\\Software\\TALVEN\\Path"}},
        {"ValueExists", [&] { return Of(RegistryValueExists(r, kUser, "\\x", "Name")); }, "false",
         {"Error: TALVEN Registry Alert! \r\nError in ValueExists:Name"}},
        {"DeleteKey", [&] { return Of(RegistryDeleteKey(r, RegistryRoot::Users, "\\x\\y")); }, "false",
         {"Error: TALVEN Registry Alert! \r\nError in DeleteKey:\\x\\y"}},
        {"ReadString", [&] { return Of(RegistryReadString(r, kUser, "", "v", "def")); }, "def",
         {"Error: TALVEN Registry Alert!\r\naccess denied"}},
        {"ReadInteger", [&] { return Of(RegistryReadInteger(r, kUser, "", "v", 5)); }, "5",
         {"Error: TALVEN Registry Alert!\r\naccess denied"}},
        {"WriteString", [&] { return Outcome{Flag(RegistryWriteString(r, kUser, "\\a\\b", "v", "x")), {}}; }, "false", {}},
        {"WriteInteger", [&] { return Outcome{Flag(RegistryWriteInteger(r, kUser, "\\a\\b", "v", 1)), {}}; }, "false", {}},
        {"ReadValues", [&] { return Of(RegistryReadValues(r, kUser, "Path")); }, "[]", {}},
    };
    for (const auto& c : cases) Check(c);
}

}  // namespace
