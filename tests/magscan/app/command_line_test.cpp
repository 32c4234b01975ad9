// The command line of a run: the fields it fills, the folders it derives, the errors it stops on.
#include "magscan/app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "magscan/app/mess_box.h"
#include "platform/clock.h"
#include "tests/magscan/support/fake_platform.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {


// box is built from window and dialogs, which are declared before it. read passes a fixed run date
// so that RunDate can be checked.
struct CommandLine {
    FakeWindow window;
    FakeDialogs dialogs;
    MessageBox box{window, dialogs};
    RunContext ctx;

    void read(const std::vector<std::string>& args) { ReadCommandLine(args, 20260704, ctx, box); }
};

TEST(CommandLine, FillsTheRunContext) {
    struct Case {
        std::vector<std::string> args;
        std::string data_base, search_key;
        int key_length;
        std::string path_inv, path_work, search_folder;
        bool debug;
    };
    // DataBase pads to 6 characters and SearchKey to 8. The key length counts the unpadded key
    // after each '?' becomes a blank, so AB?CD gives 5. The search folder is the work folder plus
    // the key and a separator. Only an upper-case DEBUG prefix sets DebugMode.
    const Case cases[] = {
        {{"aro001", "SRCH01", "/data/inv", "/data/work"}, "aro001", "SRCH01  ", 6, "/data/inv/", "/data/work/",
         "/data/work/SRCH01/", false},
        // A folder that already ends in the separator gets no second one; a "?" stands for a blank.
        {{"aro001", "SRCH01", "/data/inv/", "/data/My?Work/"}, "aro001", "SRCH01  ", 6, "/data/inv/",
         "/data/My Work/", "/data/My Work/SRCH01/", false},
        // An empty folder argument becomes a single separator.
        {{"aro", "K", "", "/w"}, "aro   ", "K       ", 1, "/", "/w/", "/w/K/", false},
        // Arguments after the fourth are ignored.
        {{"trk001", "DEBUGA", "/i", "/w", "extra", "more"}, "trk001", "DEBUGA  ", 6, "/i/", "/w/", "/w/DEBUGA/", true},
        {{"aro001", "DEBUG", "/i", "/w"}, "aro001", "DEBUG   ", 5, "/i/", "/w/", "/w/DEBUG/", true},
        {{"aro001", "debug1", "/i", "/w"}, "aro001", "debug1  ", 6, "/i/", "/w/", "/w/debug1/", false},
        {{"aro001", "Debug1", "/i", "/w"}, "aro001", "Debug1  ", 6, "/i/", "/w/", "/w/Debug1/", false},
        {{"aro001", "xDEBUG", "/i", "/w"}, "aro001", "xDEBUG  ", 6, "/i/", "/w/", "/w/xDEBUG/", false},
        {{"aro?01", "AB?CD", "/i", "/w"}, "aro 01", "AB CD   ", 5, "/i/", "/w/", "/w/AB CD/", false},
    };
    for (const auto& c : cases) {
        CommandLine line;
        line.read(c.args);
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(line.ctx.DataBase, c.data_base);
        EXPECT_EQ(line.ctx.SearchKey, c.search_key);
        EXPECT_EQ(line.ctx.SearchKeyLength, c.key_length);
        EXPECT_EQ(line.ctx.PathInv, c.path_inv);
        EXPECT_EQ(line.ctx.PathWork, c.path_work);
        EXPECT_EQ(line.ctx.SearchFolder, c.search_folder);
        EXPECT_EQ(line.ctx.DebugMode, c.debug);
        EXPECT_EQ(line.ctx.RunDate, 20260704);
        // Until a finish name is set, the finish path is the search folder plus NOFILE.
        EXPECT_EQ(line.box.finish_path(), c.search_folder + "NOFILE");
        EXPECT_TRUE(line.dialogs.boxes.empty());
    }
}

TEST(CommandLine, ResultsAndListFilesAreNamedFromTheContext) {
    CommandLine line;
    line.read({"aro001", "SRCH01", "/data/inv", "/data/work"});
    // key() gives the key without its padding blanks, so SRCH01 names SRCH01.mgn.
    EXPECT_EQ(line.ctx.PathWork + line.ctx.key() + ".mgn", "/data/work/SRCH01.mgn");
    EXPECT_EQ(line.ctx.SearchFolder + line.ctx.key() + ".lsl", "/data/work/SRCH01/SRCH01.lsl");
    EXPECT_EQ(line.ctx.PathInv + line.ctx.DataBase + ".inv", "/data/inv/aro001.inv");
}

TEST(CommandLine, MissingOverlongOrUnsafeArgumentsStopTheRun) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
        std::string finish_path;
    };
    const std::string missing = "ERROR, NEED DataBase, SearchKey AND 2 PATH COMMAND LINE ARGUMENTS";
    // Without four arguments the search folder is not known: a finish file would land in the
    // current folder. An overlong argument leaves it where the caller looks for it.
    const Case cases[] = {
        {{}, missing, "NOFILE"},
        {{"aro001", "SRCH01", "/data/inv"}, missing, "NOFILE"},
        {{"aro0001", "SRCH01", "/i", "/w"}, "ERROR, DataBase argument longer than 6 characters: aro0001",
         "/w/SRCH01/NOFILE"},
        {{"aro001", "SRCH01234", "/i", "/w"}, "ERROR, SearchKey argument longer than 8 characters: SRCH01234",
         "/w/SRCH01234/NOFILE"},
        // A name that would lead out of its folder: no search folder, as with missing arguments.
        {{"aro001", "../x", "/i", "/w"}, "ERROR, SearchKey argument holds a folder separator: ../x", "NOFILE"},
        {{"aro001", "..", "/i", "/w"}, "ERROR, SearchKey argument names a folder: ..", "NOFILE"},
        {{"ar/001", "SRCH01", "/i", "/w"}, "ERROR, DataBase argument holds a folder separator: ar/001", "NOFILE"},
    };
    // Each case stops with RunStop after exactly one message box. The finish path shows whether a
    // search folder was set before the stop.
    for (const auto& c : cases) {
        CommandLine line;
        EXPECT_THROW(line.read(c.args), RunStop);
        ASSERT_EQ(line.dialogs.boxes.size(), 1u);
        EXPECT_EQ(line.dialogs.boxes[0].text, c.message);
        EXPECT_EQ(line.dialogs.boxes[0].caption, "WIERD ERROR!");
        EXPECT_EQ(line.box.finish_path(), c.finish_path);
    }
}

TEST(CommandLine, GetKeyedArgumentGivesTheFullLengthOrMinusOne) {
    // The third argument is 68 characters, longer than either fixed field.
    const std::vector<std::string> args = {"aro001", "A?B", "/a/very/long/folder/name/that/is/longer/than/sixty/four/characters/x"};
    std::string value;
    // The index is 1-based: 2 picks A?B, which is read back as A B with length 3.
    EXPECT_EQ(GetKeyedArgument(args, 2, "SearchKey", value), 3);
    EXPECT_EQ(value, "A B");
    // A long argument is returned whole, with its full length.
    EXPECT_EQ(GetKeyedArgument(args, 3, "PathInv", value), 68);
    EXPECT_EQ(value, args[2]);
    // An index past the last argument, or an index of 0, gives -1.
    EXPECT_EQ(GetKeyedArgument(args, 4, "PathWork", value), -1);
    EXPECT_EQ(GetKeyedArgument(args, 0, "none", value), -1);
}

TEST(CommandLine, CreatesAMissingSearchFolderInsideAnExistingWorkFolder) {
    test_support::TempFolder folder;
    CommandLine line;
    line.read({"aro001", "SRCH01", folder.path(), folder.path()});
    // The search folder is created inside a work folder that exists.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "SRCH01"));

    CommandLine absent;
    absent.read({"aro001", "SRCH01", folder.path(), folder / "no/such"});
    // When the work folder is missing, neither it nor any of its parents is created.
    EXPECT_FALSE(std::filesystem::exists(folder / "no"));
}

TEST(CommandLine, RunDateIsTheLocalDateOrItsOverride) {
    test_support::ScopedEnv env;
    // TALVEN_RUN_DATE overrides the date read from the clock.
    env.set("TALVEN_RUN_DATE", "20260704");
    EXPECT_EQ(platform::local_date(), 20260704);
    env.clear("TALVEN_RUN_DATE");
    const std::int32_t today = platform::local_date();
    // Without the override the date is yyyymmdd: dividing by 10000 gives the year, the remainder
    // over 10000 divided by 100 gives the month, and the remainder over 100 gives the day.
    EXPECT_GE(today / 10000, 2000);
    EXPECT_GE(today % 10000 / 100, 1);
    EXPECT_LE(today % 10000 / 100, 12);
    EXPECT_GE(today % 100, 1);
    EXPECT_LE(today % 100, 31);
}

}  // namespace
