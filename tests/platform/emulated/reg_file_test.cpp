/*
 * Exercises the .reg text reader and writer: parse_reg_file turns file bytes into RegistryData,
 * write_reg_file turns RegistryData back into text in a given RegFileForm, and reg_file_form
 * detects that form from existing bytes. Data is built through MemoryRegistry, written, parsed
 * again and compared, so both directions must agree value for value. Other cases feed hand-written
 * files in both header versions and in UTF-8, UTF-16LE and Latin-1 single bytes. They then check
 * lookups, byte-exact rewriting, deletions and the line numbers RegFileError reports for malformed
 * input.
 */
#include "platform/emulated/reg_file.h"

#include <gtest/gtest.h>

#include "platform/text_encoding.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryValue;

// UTF-8 with both flags false, the same form the form-detection test expects for a plain UTF-8
// file with LF line ends.
const platform::RegFileForm kUtf8WithLf{platform::RegFileEncoding::Utf8, false, false};

// Wraps the parsed data in a MemoryRegistry so the tests can use its lookups, which match key and
// value names regardless of case.
platform::MemoryRegistry Read(std::string_view text) { return platform::MemoryRegistry(platform::parse_reg_file(text)); }

std::string Text(const platform::MemoryRegistry& registry, RegistryRoot root, std::string_view key, std::string_view name) {
    const auto value = registry.get_value(root, key, name);
    return value && value->as_text() ? *value->as_text() : "<none>";
}

// Builds one value of every kind the writer handles, under three roots, so the round-trip test
// covers each notation.
platform::RegistryData SampleData() {
    platform::MemoryRegistry registry;
    const std::string key = "Software\\TALVEN\\Path";
    registry.create_key(RegistryRoot::CurrentUser, key);
    // A key with no values, which must still come out as its own section.
    registry.create_key(RegistryRoot::CurrentUser, "Software\\TALVEN\\Empty Key");
    registry.set_value(RegistryRoot::CurrentUser, key, "SOFTWARE", RegistryValue::text("C:\\TALVEN\\"));
    // The empty name is the key's default value, written as @ with its embedded quotes escaped.
    registry.set_value(RegistryRoot::CurrentUser, key, "", RegistryValue::text("default \"quoted\""));
    registry.set_value(RegistryRoot::CurrentUser, key, "Count", RegistryValue::dword(0xA1B2C3D4));
    registry.set_value(RegistryRoot::CurrentUser, key, "Lines", RegistryValue::text("one\r\ntwo"));
    registry.set_value(RegistryRoot::CurrentUser, key, "Ünïcode ✓", RegistryValue::text("Größe ✓"));
    registry.create_key(RegistryRoot::ClassesRoot, ".g98");
    RegistryValue binary;
    binary.type = platform::reg_type::kBinary;
    // 70 bytes at three characters each ("xx,") is 210 characters, more than one 80-character line
    // holds, so the writer must continue this value over several lines; i * 7 wraps past 255 in
    // the cast, e.g. i = 37 gives 259, stored as 3.
    for (int i = 0; i < 70; ++i) binary.data.push_back(static_cast<std::uint8_t>(i * 7));
    registry.set_value(RegistryRoot::ClassesRoot, ".g98", "Blob", binary);
    registry.set_value(RegistryRoot::ClassesRoot, ".g98", "Expand",
                       RegistryValue::text("%SystemRoot%\\x", platform::reg_type::kExpandableText));
    RegistryValue multi;
    multi.type = platform::reg_type::kMultiText;
    // The explicit length 5 keeps the embedded zeros: two strings each ending in a zero, then the
    // zero that ends the list.
    multi.data = platform::utf8_to_utf16le(std::string("a\0b\0\0", 5));
    registry.set_value(RegistryRoot::ClassesRoot, ".g98", "Multi", multi);
    RegistryValue odd;
    odd.type = 0xb;  // a type the editor writes as hex(b):
    odd.data = {1, 2, 3, 4, 5, 6, 7, 8};
    registry.create_key(RegistryRoot::LocalMachine, "SOFTWARE\\Odd");
    registry.set_value(RegistryRoot::LocalMachine, "SOFTWARE\\Odd", "Q", odd);
    return registry.data();
}

TEST(RegFile, WriterAndReaderRoundTripEveryValueKind) {
    const platform::RegistryData data = SampleData();
    // For each form, parsing the written text must give the data back and writing that again must
    // give identical text, so the writer's output is a fixed point.
    for (const platform::RegFileForm& form : {platform::RegFileForm{}, kUtf8WithLf}) {
        const std::string text = platform::write_reg_file(data, form);
        EXPECT_EQ(platform::parse_reg_file(text), data) << text;
        EXPECT_EQ(platform::write_reg_file(platform::parse_reg_file(text), form), text);
    }
}

TEST(RegFile, WriterUsesTheEditorsNotation) {
    const std::string text = platform::write_reg_file(SampleData(), kUtf8WithLf);
    // rfind with position 0 only matches at the start, so this checks the header and blank line
    // open the text.
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n\n", 0), 0u);
    // Ancestor keys created implicitly appear as empty sections; a text holding CR LF is not
    // quoted but written as hex(1) UTF-16LE bytes, and expandable text as hex(2).
    for (const char* expected : {
             "[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\TALVEN]\n\n",
             "[HKEY_CURRENT_USER\\Software\\TALVEN\\Path]\n\"SOFTWARE\"=\"C:\\\\TALVEN\\\\\"\n"
             "@=\"default \\\"quoted\\\"\"\n\"Count\"=dword:a1b2c3d4\n\"Lines\"=hex(1):6f,00,6e,00,65,00,0d,00,0a,00,",
             "[HKEY_CURRENT_USER\\Software\\TALVEN\\Empty Key]\n\n",
             "\"Blob\"=hex:00,07,0e,",
             "\"Expand\"=hex(2):25,00,",
             "\"Q\"=hex(b):01,02,03,04,05,06,07,08\n",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin\n" << text;
    // Long hex data continues over lines of at most 80 characters.
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack a newline, so find's npos is clamped to the text size; end -
        // start is the line length without its '\n'.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        EXPECT_LE(end - start, 80u);
        start = end + 1;
    }
}

TEST(RegFile, ReaderTakesVersion4Utf16AndTheEditorsVariants) {
    // The body mixes a comment, a lowercase root name, three spellings of the same key, a repeated
    // "x" and a hex value continued with a trailing backslash and indented next line.
    const std::string body =
        "\r\n; a comment\r\n[HKEY_LOCAL_MACHINE\\Software\\A]\r\n\"x\"=\"1\"\r\n"
        "[hkey_local_machine\\SOFTWARE\\a\\B]\r\n@=\"b\"\r\n"
        "[HKEY_LOCAL_MACHINE\\software\\A]\r\n\"y\"=dword:ff\r\n\"x\"=\"2\"\r\n"
        "\"bin\"=hex:01,02,\\\r\n  03\r\n";
    // The same body must read identically under the version-5 header and the version-4 header.
    for (const std::string& header : {std::string("Windows Registry Editor Version 5.00"), std::string("REGEDIT4")}) {
        const auto registry = Read(header + body);
        // Names keep their first-seen order and spelling; the repeated "x" does not move, it only
        // takes the later value "2".
        EXPECT_EQ(registry.value_names(RegistryRoot::LocalMachine, "SOFTWARE\\A"),
                  (std::vector<std::string>{"x", "y", "bin"}));
        EXPECT_EQ(Text(registry, RegistryRoot::LocalMachine, "Software\\A", "X"), "2");
        // The key written as SOFTWARE\a\B becomes subkey B of the same key A, found here as
        // Software\A\b.
        EXPECT_EQ(Text(registry, RegistryRoot::LocalMachine, "Software\\A\\b", ""), "b");
        EXPECT_EQ(registry.get_value(RegistryRoot::LocalMachine, "Software\\A", "y")->as_dword(), 0xffu);
        EXPECT_EQ(registry.get_value(RegistryRoot::LocalMachine, "Software\\A", "bin")->data,
                  (std::vector<std::uint8_t>{1, 2, 3}));
    }
    // UTF-16LE with its byte-order mark.
    const std::string utf8 = "Windows Registry Editor Version 5.00\r\n[HKEY_USERS\\K]\r\n\"Name\"=\"Wörth ✓\"\r\n";
    const auto units = platform::utf8_to_utf16le(utf8);
    // The bytes FF FE are the UTF-16LE byte-order mark that tells the reader the encoding.
    const std::string utf16 = std::string("\xFF\xFE") + std::string(units.begin(), units.end());
    EXPECT_EQ(Text(Read(utf16), RegistryRoot::Users, "K", "Name"), "Wörth ✓");
    // UTF-8 with a byte-order mark; version 4 keeps expandable text as single bytes.
    const auto expand = Read("\xEF\xBB\xBFREGEDIT4\n[HKEY_USERS\\K]\n\"E\"=hex(2):25,41,25,00\n");
    const auto value = expand.get_value(RegistryRoot::Users, "K", "E");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->as_text(), "%A%");
}

// Same conversion as in the reader test above: the UTF-16LE bytes of the text, preceded by their
// byte-order mark.
std::string Utf16(std::string_view utf8) {
    const auto units = platform::utf8_to_utf16le(utf8);
    return std::string("\xFF\xFE") + std::string(units.begin(), units.end());
}

TEST(RegFile, FilesAreWrittenBackInTheFormTheyWereReadIn) {
    using platform::RegFileEncoding;
    // The editor's layout, so that writing back gives the same bytes.
    const std::string body = "[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\W\u00f6rth]\n"
                             "\"N\u00e4me\"=\"Gr\u00f6\u00dfe\"\n\"Expand\"=hex(2):25,00,41,00,25,00,00,00\n\n";
    // Turns every LF into CR LF, so each case can be written once with LF and derived for CR LF.
    const auto crlf = [](std::string text) {
        std::string out;
        for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    const std::string v5 = "Windows Registry Editor Version 5.00\n\n" + body;
    // The literal is split after \xDF because the compiler would otherwise read \xDFe as one hex
    // escape.
    const std::string v4 = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\W\xF6rth]\n"
                           "\"N\xE4me\"=\"Gr\xF6\xDF" "e\"\n\"Expand\"=hex(2):25,41,25,00\n\n";
    struct Case {
        const char* what;
        std::string bytes;
        platform::RegFileForm form;
    };
    // The second flag is set only in the version-4 case and the third only in the CR LF cases, so
    // each case pins one combination of encoding and flags.
    const Case cases[] = {
        {"UTF-16LE, CR LF", Utf16(crlf(v5)), {RegFileEncoding::Utf16Le, false, true}},
        {"UTF-16LE, LF", Utf16(v5), {RegFileEncoding::Utf16Le, false, false}},
        {"UTF-8", v5, {RegFileEncoding::Utf8, false, false}},
        {"UTF-8 with its mark, CR LF", "\xEF\xBB\xBF" + crlf(v5), {RegFileEncoding::Utf8WithBom, false, true}},
        {"version 4, ANSI, CR LF", crlf(v4), {RegFileEncoding::Ansi, true, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::reg_file_form(c.bytes), c.form) << c.what;
        const auto registry = Read(c.bytes);
        // The lowercase "software" still finds the key, since key lookups ignore case.
        EXPECT_EQ(Text(registry, RegistryRoot::CurrentUser, "software\\W\u00f6rth", "N\u00e4me"), "Gr\u00f6\u00dfe")
            << c.what;
        EXPECT_EQ(Text(registry, RegistryRoot::CurrentUser, "Software\\W\u00f6rth", "Expand"), "%A%") << c.what;
        // Writing the parsed data in the detected form must reproduce the input byte for byte.
        EXPECT_EQ(platform::write_reg_file(registry.data(), c.form), c.bytes) << c.what;
    }
    // Empty and blank-only input carry no header to detect from, so both give the default form.
    EXPECT_EQ(platform::reg_file_form(""), platform::RegFileForm{});
    EXPECT_EQ(platform::reg_file_form("\n \r\n"), platform::RegFileForm{});
}

TEST(RegFile, Version4WritesWhatLatin1CannotHoldAsQuestionMarks) {
    platform::MemoryRegistry registry;
    registry.create_key(RegistryRoot::Users, "K");
    registry.set_value(RegistryRoot::Users, "K", "Name", RegistryValue::text("\u00e9t\u00e9 \u2713"));
    const std::string text = platform::write_reg_file(registry.data(), {platform::RegFileEncoding::Ansi, true, true});
    // é fits a Latin-1 byte (\xE9) but ✓ does not and becomes '?'; the key section ends with a
    // blank line.
    EXPECT_EQ(text, "REGEDIT4\r\n\r\n[HKEY_USERS\\K]\r\n\"Name\"=\"\xE9t\xE9 ?\"\r\n\r\n");
}

TEST(RegFile, Version4KeepsEveryTextTypeAsSingleBytes) {
    // Latin-1 bytes in hex data read as their characters; text that "text" cannot hold (a second
    // terminator here) is written back in hex, byte for byte.
    const std::string file = "REGEDIT4\n\n[HKEY_USERS\\K]\n\"Sz\"=hex(1):43,e9,3a,00\n"
                             "\"Odd\"=hex(1):43,07,3a,00,00,00\n\"Expand\"=hex(2):25,e9,25,00\n\n";
    const auto registry = Read(file);
    EXPECT_EQ(Text(registry, RegistryRoot::Users, "K", "Sz"), "C\u00e9:");
    // Read as text the extra terminator is dropped, yet the rewrite below keeps this value in hex
    // exactly as read.
    EXPECT_EQ(Text(registry, RegistryRoot::Users, "K", "Odd"), "C\x07:");
    EXPECT_EQ(Text(registry, RegistryRoot::Users, "K", "Expand"), "%\u00e9%");
    const std::string written = platform::write_reg_file(registry.data(), platform::reg_file_form(file));
    EXPECT_EQ(written, "REGEDIT4\n\n[HKEY_USERS\\K]\n\"Sz\"=\"C\xE9:\"\n\"Odd\"=hex(1):43,07,3a,00,00,00\n"
                       "\"Expand\"=hex(2):25,e9,25,00\n\n");
    // The rewritten text, with "Sz" now quoted, must still parse to the same data as the original
    // file.
    EXPECT_EQ(platform::parse_reg_file(written), platform::parse_reg_file(file));

    // With a byte-order mark, the single bytes are UTF-8, which holds every character.
    const std::string utf8 = "\xEF\xBB\xBFREGEDIT4\n\n[HKEY_USERS\\K]\n\"Sz\"=\"\u0270\"\n\"Odd\"=hex(1):00,c9,b0,00\n\n";
    const auto unicode = Read(utf8);
    EXPECT_EQ(Text(unicode, RegistryRoot::Users, "K", "Sz"), "\u0270");
    EXPECT_EQ(unicode.get_value(RegistryRoot::Users, "K", "Odd")->data, (std::vector<std::uint8_t>{0, 0, 0x70, 0x02, 0, 0}));
    EXPECT_EQ(platform::write_reg_file(unicode.data(), platform::reg_file_form(utf8)), utf8);
}

TEST(RegFile, ReaderAppliesDeletions) {
    const auto registry = Read(
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A\\B]\n\"v\"=\"1\"\n\"w\"=\"2\"\n"
        "[HKEY_CURRENT_USER\\A]\n[-HKEY_CURRENT_USER\\A\\B]\n[HKEY_CURRENT_USER\\A\\C]\n\"v\"=\"1\"\n\"v\"=-\n");
    EXPECT_FALSE(registry.key_exists(RegistryRoot::CurrentUser, "A\\B"));
    EXPECT_EQ(registry.value_names(RegistryRoot::CurrentUser, "A\\C"), std::vector<std::string>{});
}

TEST(RegFile, ParseErrorsNameTheLine) {
    struct Case {
        const char* text;
        std::size_t line;
    };
    const Case cases[] = {
        {"REGEDIT5\n", 1},
        {"\n\nWindows Registry Editor\n", 3},
        {"REGEDIT4\n\"a\"=\"b\"\n", 2},
        {"REGEDIT4\n[HKEY_NOWHERE\\x]\n", 2},
        {"REGEDIT4\n[HKEY_USERS\\x\n", 2},
        {"REGEDIT4\n[HKEY_USERS\\x\\\\y]\n", 2},
        {"REGEDIT4\n[HKEY_USERS\\x]\n\"a\"=\"C:\\TALVEN\"\n", 3},
        {"REGEDIT4\n[HKEY_USERS\\x]\n\"a\"=\"open\n", 3},
        {"REGEDIT4\n[HKEY_USERS\\x]\n\"a\"=\"b\" tail\n", 3},
        {"REGEDIT4\n[HKEY_USERS\\x]\n\"a\" \"b\"\n", 3},
        {"REGEDIT4\n[HKEY_USERS\\x]\n\"a\"=dword:123456789\n", 3},
        {"REGEDIT4\n[HKEY_USERS\\x]\n\"a\"=dword:xyz\n", 3},
        {"REGEDIT4\n[HKEY_USERS\\x]\n\n\"a\"=hex:01,\\\n  zz\n", 4},
        {"REGEDIT4\n[HKEY_USERS\\x]\n\"a\"=hex:01,\\", 3},
        {"REGEDIT4\n[HKEY_USERS\\x]\n\"a\"=hex(q):01\n", 3},
        {"REGEDIT4\n[HKEY_USERS\\x]\n\"a\"=str:01\n", 3},
        {"REGEDIT4\n[HKEY_USERS\\x]\nplain words\n", 3},
        {"REGEDIT4\n[-HKEY_USERS\\x]\n\"a\"=\"b\"\n", 3},
    };
    for (const auto& c : cases) {
        // Any exception other than RegFileError escapes the loop and fails the test, so each case
        // also checks the error type.
        try {
            platform::parse_reg_file(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const platform::RegFileError& error) {
            EXPECT_EQ(error.line(), c.line) << c.text << ": " << error.what();
        }
    }
}

// The registry holds at most 512 levels below a root; a deeper key could only come from a damaged
// or hostile file, and a tree that deep would exhaust the stack when it is copied or written.
TEST(RegFile, KeysDeeperThanTheRegistryAllowsAreRefused) {
    const auto key = [](std::size_t levels) {
        std::string path = "HKEY_USERS";
        for (std::size_t i = 0; i < levels; ++i) path.append("\\k");
        return "REGEDIT4\n\n[" + path + "]\n";
    };
    // Exactly 512 levels is still accepted; checking an ancestor key confirms the path was built.
    EXPECT_TRUE(Read(key(512)).key_exists(RegistryRoot::Users, "k\\k"));
    for (const std::size_t levels : {513u, 100000u}) {
        try {
            platform::parse_reg_file(key(levels));
            ADD_FAILURE() << "accepted " << levels << " levels";
        } catch (const platform::RegFileError& error) {
            EXPECT_EQ(error.line(), 3u) << error.what();
        }
    }
}

TEST(RegFile, EmptyInputIsAnEmptyRegistry) {
    // A lone UTF-8 byte-order mark is as empty as no bytes at all, without raising a
    // missing-header error.
    EXPECT_EQ(platform::parse_reg_file(""), platform::RegistryData{});
    EXPECT_EQ(platform::parse_reg_file("\xEF\xBB\xBF"), platform::RegistryData{});
}

}  // namespace
