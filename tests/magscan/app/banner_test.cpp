// ReadSetting and the banner: the suite's version from talven_.ini in the Windows folder.
#include "magscan/app/banner.h"

#include <gtest/gtest.h>

#include "magscan/app/run.h"
#include "tests/magscan/support/fake_platform.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::ScopedEnv;
using test_support::TempFolder;

// What ReadVersion hands back: the field, the length ReadSetting reports and its return value.
struct Setting {
    std::string field;
    int length = -1;
    bool supplied = false;
};

Setting ReadVersion() {
    Setting s;
    // Reads section General, key VERSION, default 4.1, into a field of 6. The field is padded with
    // blanks to six characters, and the length counts only the value's own characters.
    s.supplied = ReadSetting("talven_.ini", "General", "VERSION", "4.1", s.field, 6, s.length);
    return s;
}

TEST(ReadSetting, VersionFromTheSettingsFile) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no settings file
        const char* field;
        int length;
        bool supplied;
    };
    // A missing file or section gives the default and true, while an empty value gives the default
    // but false. A value over six characters is cut to six.
    const Case cases[] = {
        {"no file: the platform gives the default", nullptr, "4.1   ", 3, true},
        {"a value", "[General]\nVERSION=4.12b\n", "4.12b ", 5, true},
        {"longer than 6 characters is cut", "[General]\r\nVERSION=4.12beta\r\n", "4.12be", 6, true},
        {"empty value: the default, false", "[General]\nVERSION=\n", "4.1   ", 3, false},
        {"names match without regard to case", "[general]\nversion = 5.0\n", "5.0   ", 3, true},
        {"other section: the default", "[Other]\nVERSION=9.9\n", "4.1   ", 3, true},
        {"first of duplicates wins", "[General]\nVERSION=1.0\nVERSION=2.0\n", "1.0   ", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder config;
        ScopedEnv env;
        // TALVEN_MACHINE is cleared, so the settings file is looked for under XDG_CONFIG_HOME,
        // which here is each case's own folder.
        env.clear("TALVEN_MACHINE").set("XDG_CONFIG_HOME", config.path());
        if (c.content) config.write("talven/talven_.ini", c.content);
        const Setting s = ReadVersion();
        EXPECT_EQ(s.field, c.field);
        EXPECT_EQ(s.length, c.length);
        EXPECT_EQ(s.supplied, c.supplied);
    }
}

TEST(ReadSetting, EmulatedMachineWindowsFolder) {
    TempFolder machine;
    ScopedEnv env;
    // XDG_CONFIG_HOME points at a folder that is never written, so the values can only come from
    // the emulated machine folder.
    env.set("TALVEN_MACHINE", machine.path()).set("XDG_CONFIG_HOME", machine / "unused");
    // Default Windows folder C:\WINDOWS\, names matched without regard to case.
    machine.write("C/Windows/TALVEN_.INI", "[GENERAL]\nVersion=4.2\n");
    EXPECT_EQ(ReadVersion().field, "4.2   ");
    // The folder named by machine.ini.
    machine.write("machine.ini", "[Machine]\nWindowsFolder=D:\\WINNT\n");
    // D:\WINNT maps to D/winnt under the machine folder, and the file is found even though the
    // case differs.
    machine.write("D/winnt/talven_.ini", "[General]\nVERSION=4.3\n");
    EXPECT_EQ(ReadVersion().field, "4.3   ");
}

TEST(ReadSetting, XdgConfigHomeUnsetFallsBackToHomeConfig) {
    TempFolder home;
    ScopedEnv env;
    // With XDG_CONFIG_HOME cleared, the settings file is read from HOME/.config/talven.
    env.clear("TALVEN_MACHINE").clear("XDG_CONFIG_HOME").set("HOME", home.path());
    home.write(".config/talven/talven_.ini", "[General]\nVERSION=7.0\n");
    EXPECT_EQ(ReadVersion().field, "7.0   ");
}

TEST(Banner, AboutTextCaptionAndFinishFileName) {
    struct Case {
        const char* content;
        const char* about;
    };
    const Case cases[] = {
        {nullptr, "TALVEN Aeromagnetics SEARCH Program Ver 4.1"},
        {"[General]\nVERSION=4.12b\n", "TALVEN Aeromagnetics SEARCH Program Ver 4.12b"},
        {"[General]\nVERSION=\n", "TALVEN Aeromagnetics SEARCH Program Ver 4.1"},
    };
    for (const auto& c : cases) {
        TempFolder config;
        ScopedEnv env;
        env.clear("TALVEN_MACHINE").set("XDG_CONFIG_HOME", config.path());
        if (c.content) config.write("talven/talven_.ini", c.content);
        FakeWindow window;
        FakeDialogs dialogs;
        ::Run run(window, dialogs);
        // The finish file name is NOFILE until Banner sets it; here Banner sets it to SEARCH.FIN.
        EXPECT_EQ(run.box.finish_path(), "NOFILE");
        Banner(run, "TALVEN Aeromagnetics SEARCH Program", "TALVEN AEROMAGNETICS SEARCH", "SEARCH");
        // The about text is the title, then Ver, then the version without its padding blanks.
        EXPECT_EQ(window.about(), c.about);
        EXPECT_EQ(window.caption(), "TALVEN AEROMAGNETICS SEARCH");
        EXPECT_EQ(run.box.finish_path(), "SEARCH.FIN");
    }
}

}  // namespace
