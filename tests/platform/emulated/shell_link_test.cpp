#include "platform/emulated/shell_link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/emulated/emulated_machine.h"
#include "tests/support/temp_folder.h"

namespace {

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return value;
}

TEST(ShellLink, HeaderHasTheFixedSizeClassIdAndFlags) {
    const std::string bytes = platform::encode_shell_link("C:\\TALVEN\\GridConv.exe", "Grid Converter", 3);
    ASSERT_GE(bytes.size(), 0x4Cu);
    EXPECT_EQ(U32At(bytes, 0), 0x4Cu);
    EXPECT_EQ(bytes.substr(4, 16), std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16));
    EXPECT_EQ(U32At(bytes, 20), 0x80u | 0x04u | 0x02u);  // unicode, name, link info
    EXPECT_EQ(U32At(bytes, 60), 1u);                     // shown normally
    EXPECT_EQ(U32At(bytes, bytes.size() - 4), 0u);       // terminal block
    // The link information block follows the header and holds the ANSI target.
    EXPECT_NE(bytes.find(std::string("C:\\TALVEN\\GridConv.exe") + '\0'), std::string::npos);
}

TEST(ShellLink, TargetAndDescriptionReadBack) {
    struct Case { const char* target; const char* description; std::optional<std::uint32_t> drive_type; };
    const Case cases[] = {
        {"C:\\TALVEN\\GridConv.exe", "Grid Converter", 3},
        {"\\\\server\\share\\TALVEN\\Talven.exe", "TALVEN Search", std::nullopt},
        {"\\\\server\\share", "share only", std::nullopt},
        {"D:\\CD\\STARTCEM.HTM", "", 5},
        {"STARTCEM.HTM", "Coastal Elevation Model", std::nullopt},
        {"C:\\Donn\xC3\xA9" "es\\\xE6\x97\xA5.exe", "caf\xC3\xA9 \xF0\x9F\x8C\x8A", 4},
    };
    for (const auto& c : cases) {
        const std::uint32_t type = c.drive_type.value_or(3);
        const auto contents = platform::decode_shell_link(platform::encode_shell_link(c.target, c.description, type));
        ASSERT_TRUE(contents) << c.target;
        EXPECT_EQ(contents->target, c.target);
        EXPECT_EQ(contents->description, c.description);
        EXPECT_EQ(contents->drive_type, c.drive_type) << c.target;  // only a drive path has a volume
    }
}

TEST(ShellLink, BytesOutsideUtf8AreReadAsLatin1) {
    const auto contents = platform::decode_shell_link(platform::encode_shell_link("C:\\Donn\xE9" "es\\x.exe", "d\xE9", 3));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->target, "C:\\Donn\xC3\xA9" "es\\x.exe");
    EXPECT_EQ(contents->description, "d\xC3\xA9");
}

// Links written by other tools may carry their texts in ANSI only (no Unicode flag, no Unicode
// copies in the link information); those texts come back as UTF-8 as well.
TEST(ShellLink, AnsiTextsReadBackAsUtf8) {
    std::string header = platform::encode_shell_link("x", "", 3).substr(0, 0x4C);
    header[20] = 0x04 | 0x08;  // name and relative path, in ANSI
    header[21] = header[22] = header[23] = '\0';
    auto counted = [](std::string text) { return std::string{static_cast<char>(text.size()), '\0'} + text; };
    const std::string ansi = header + counted("Caf\xE9") + counted("Donn\xE9" "es\\\xA3.exe") + std::string(4, '\0');
    const auto contents = platform::decode_shell_link(ansi);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->description, "Caf\xC3\xA9");
    EXPECT_EQ(contents->target, "Donn\xC3\xA9" "es\\\xC2\xA3.exe");
}

// Some writers (Wine's shell) count the terminating zero of a string in its length.
TEST(ShellLink, ATerminatingZeroCountedInAStringIsNoPartOfIt) {
    const auto contents = platform::decode_shell_link(
        platform::encode_shell_link("C:\\TALVEN\\Talven.exe", std::string("TALVEN Search\0", 14), 3));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->description, "TALVEN Search");
    // Nothing after the first zero is read, so the texts read back the same after a rewrite.
    const auto padded = platform::decode_shell_link(
        platform::encode_shell_link("C:\\TALVEN\\Talven.exe", std::string("TALVEN\0\0 Search\0", 17), 3));
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->description, "TALVEN");
}

TEST(ShellLink, DecodingRejectsForeignOrCutBytesWithoutReadingPastTheEnd) {
    const std::string whole = platform::encode_shell_link("C:\\TALVEN\\Talven.exe", "TALVEN Search", 3);
    EXPECT_FALSE(platform::decode_shell_link(""));
    EXPECT_FALSE(platform::decode_shell_link("not a link at all, just some text of eighty bytes or more ........"));
    for (std::size_t size = 0; size + 4 < whole.size(); ++size)
        EXPECT_FALSE(platform::decode_shell_link(whole.substr(0, size))) << size;
    std::string lying = whole;
    lying[0x4C] = '\xFF';  // link information size beyond the end
    EXPECT_FALSE(platform::decode_shell_link(lying));
}

// Shortcuts made through the platform interface are link files on the machine's drives.
TEST(EmulatedShellLinks, WritesALinkFileThatReadsBack) {
    test_support::TempFolder machine;
    machine.make_folder("C/Group");
    platform::EmulatedMachine machine_services(machine.path());
    platform::WindowsFiles& files = machine_services.files();
    platform::ShellLinks& links = machine_services.shell_links();
    ASSERT_TRUE(links.create_shortcut("C:\\Group\\Search.lnk", "C:\\TALVEN\\Talven.exe", "TALVEN Search"));
    const auto bytes = files.read_file("C:\\Group\\Search.lnk");
    ASSERT_TRUE(bytes.has_value());
    const auto contents = platform::decode_shell_link(*bytes);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->target, "C:\\TALVEN\\Talven.exe");
    EXPECT_EQ(contents->description, "TALVEN Search");
    EXPECT_FALSE(links.create_shortcut("C:\\Missing\\Search.lnk", "C:\\TALVEN\\Talven.exe", "TALVEN Search"));
}

}  // namespace
