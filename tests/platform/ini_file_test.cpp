#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Carriage returns left at a line's end, before or among the blanks after a value, are not part
// of the value, so that the settings read the same after they are written back.
TEST(IniFile, CarriageReturnsAtTheEndOfAValueAreNotPartOfIt) {
    struct Case {
        const char* text;
        const char* value;
    };
    const Case cases[] = {
        {"[Path]\r\nSOFTWARE=C:\\TALVEN\\\r\n", "C:\\TALVEN\\"},
        {"[Path]\r\r\nSOFTWARE=C:\\TALVEN\\\r\r\n", "C:\\TALVEN\\"},
        {"[Path]\nSOFTWARE = C:\\TALVEN\\ \r\r \r\n", "C:\\TALVEN\\"},
        {"[Path]\nSOFTWARE=\r C:\\TAL\rVEN\\\t\r\n", "C:\\TAL\rVEN\\"},
    };
    for (const auto& c : cases) {
        const auto ini = platform::IniFile::parse(c.text);
        EXPECT_EQ(ini.get("path", "software"), c.value) << c.text;
        EXPECT_EQ(platform::IniFile::parse(ini.serialize()).get("path", "software"), c.value) << c.text;
    }
}

// A settings file written back keeps every line the caller did not change byte for byte; a
// changed or added line takes the file's first line end.
TEST(IniFile, UnchangedLinesKeepTheirBytes) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"; note \r\n[General]\r\nVERSION = 2.0 \r\nKEEP=\t1\r\r\n[Path]\r\nno equals\r\nSOFTWARE=C:\\A\\",
         "; note \r\n[General]\r\nVERSION = 2.0 \r\nKEEP=\t1\r\r\nDATETIME=now\r\n[Path]\r\nno equals\r\n"
         "SOFTWARE=C:\\B\\"},
        {"[General]\nVERSION=2.0\n", "[General]\nVERSION=2.0\nDATETIME=now\n[Path]\nSOFTWARE=C:\\B\\\n"},
        {"", "[General]\r\nDATETIME=now\r\n[Path]\r\nSOFTWARE=C:\\B\\\r\n"},
    };
    for (const auto& c : cases) {
        auto ini = platform::IniFile::parse(c.text);
        EXPECT_EQ(ini.serialize(), c.text);
        ini.set("General", "DATETIME", "now");
        ini.set("Path", "SOFTWARE", "C:\\B\\");
        EXPECT_EQ(ini.serialize(), c.written) << c.text;
    }
}

TEST(IniFile, ASecondSectionOfTheSameNameIsReadOnWhenMerged) {
    const char* text = "[Path]\nSOFTWARE=C:\\A\\\n[General]\nVERSION=1\n[PATH]\nGROUP=G\nSOFTWARE=ignored\n";
    const auto first = platform::IniFile::parse(text);
    EXPECT_EQ(first.get("Path", "GROUP"), std::nullopt);
    auto merged = platform::IniFile::parse(text, platform::DuplicateSections::Merged);
    EXPECT_EQ(merged.get("Path", "GROUP"), "G");
    EXPECT_EQ(merged.get("Path", "SOFTWARE"), "C:\\A\\");
    EXPECT_EQ(merged.sections_named("path").size(), 2u);
    merged.set("Path", "GROUP", "H");
    EXPECT_EQ(merged.serialize(), "[Path]\nSOFTWARE=C:\\A\\\n[General]\nVERSION=1\n[PATH]\nGROUP=H\nSOFTWARE=ignored\n");
}

}  // namespace
