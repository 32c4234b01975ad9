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

}  // namespace
