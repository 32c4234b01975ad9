// The runner with stand-in search programs (small scripts started the way magscan is): the four
// arguments, the window text as it comes, the finish file, the time limit, a program that cannot
// start, and the queue.
#include "suite/search_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// Each test gets its own temporary folder, which holds the scripts and the inv/ and work/ folders.
class SearchRunnerTest : public ::testing::Test {
protected:
    // A stand-in search program: a shell script with this body.
    std::string Program(const std::string& name, const std::string& body) {
        // The "#!/bin/sh" line lets the script be started directly as a program. owner_all
        // replaces the permission bits with read, write and execute for the owner.
        const std::string path = folder.write(name, "#!/bin/sh\n" + body);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    suite::SearchJob Job(const std::string& key) {
        // The job's folder is made first, because the scripts write SEARCH.FIN into "$4$2/", the
        // work folder plus the key.
        folder.make_folder("work/" + key);
        // The echo in the first test shows the argument order: database, key, inventory folder,
        // work folder.
        return {key, "aro001", folder.at("inv/"), folder.at("work/")};
    }
    suite::SearchProgress Finished(suite::SearchRunner& runner, const std::string& key) {
        // EXPECT rather than ASSERT, so the progress is still returned. It is dereferenced on the
        // assumption that the key is known to the runner.
        EXPECT_TRUE(runner.wait_until_over(key, 20s));
        return *runner.progress(key);
    }

    test_support::TempFolder folder;
};

TEST_F(SearchRunnerTest, ArgumentsWindowAndFinishFile) {
    // Echoes its four arguments as window text and ends as magscan does, with its finish file.
    suite::RunnerOptions options;
    options.magscan = Program("search", "echo \"$1|$2|$3|$4\"\necho 'second line'\n"
                                        "printf 'ERROR Sorry, I did not find the Codes\\n' > \"$4$2/SEARCH.FIN\"\n");
    suite::SearchRunner runner(options);
    runner.submit(Job("KEY1"));
    const auto progress = Finished(runner, "KEY1");
    EXPECT_EQ(progress.state, suite::SearchState::Ended);
    ASSERT_TRUE(progress.finish);
    EXPECT_EQ(progress.finish->ending, suite::Ending::Error);
    EXPECT_EQ(progress.finish->message, "Sorry, I did not find the Codes");
    const std::string expected = "aro001|KEY1|" + folder.at("inv/") + "|" + folder.at("work/") + "\nsecond line\n";
    // With offset 0 and no wait, window returns all text so far at once.
    EXPECT_EQ(runner.window("KEY1", 0, 0ms).text, expected);
    // Offset 10 returns the text from the eleventh byte on. over is true because the program has
    // ended.
    const auto rest = runner.window("KEY1", 10, 0ms);
    EXPECT_EQ(rest.text, expected.substr(10));
    EXPECT_TRUE(rest.over);
    // The same window text is also saved to window.txt in the job's folder.
    EXPECT_EQ(test_support::read_file(folder.at("work/KEY1/window.txt")), expected);
}

TEST_F(SearchRunnerTest, FailuresAreStatesWithTheirReason) {
    struct Case {
        const char* name;
        std::string program;
        std::string failure;
    };
    // exec makes sleep the started process itself. The time limit is 1 s for every case, and a
    // missing program's failure carries the system's error text.
    const std::vector<Case> cases = {
        {"no finish file", Program("silent", "exit 3\n"), "the search wrote no finish file (exit status 3)"},
        {"past the time limit", Program("slow", "exec sleep 30\n"), "the search took longer than the time limit of 1 s"},
        {"no such program", folder.at("missing"), "cannot start " + folder.at("missing") + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        suite::RunnerOptions options;
        options.magscan = c.program;
        options.time_limit = 1s;
        suite::SearchRunner runner(options);
        const auto started = std::chrono::steady_clock::now();
        runner.submit(Job("FAIL"));
        const auto progress = Finished(runner, "FAIL");
        EXPECT_EQ(progress.state, suite::SearchState::Failed);
        EXPECT_EQ(progress.failure, c.failure);
        // Ending well under 10 s shows the slow program was stopped near the limit rather than
        // waited on for 30 s.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    }
}

TEST_F(SearchRunnerTest, QueueKeepsOrderAndCancels) {
    suite::RunnerOptions options;
    // Waits until told to end, so that the queue stays as it is while it is looked at.
    options.magscan = Program("wait", "while [ ! -f \"$4$2.go\" ]; do sleep 0.05; done\n"
                                      "printf 'END   done\\n' > \"$4$2/SEARCH.FIN\"\n");
    // One slot and two waiting places: Q1 runs, Q2 and Q3 wait, and Q4 is one too many.
    options.slots = 1;
    options.max_waiting = 2;
    suite::SearchRunner runner(options);
    runner.submit(Job("Q1"));
    // Waits up to 500 × 10 ms = 5 s for Q1 to start, so the queue positions checked next are
    // certain.
    for (int i = 0; i < 500 && runner.progress("Q1")->state != suite::SearchState::Running; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(runner.progress("Q1")->state, suite::SearchState::Running);
    runner.submit(Job("Q2"));
    runner.submit(Job("Q3"));
    EXPECT_THROW(runner.submit(Job("Q4")), suite::QueueFull);
    // Queue positions count from 1.
    EXPECT_EQ(runner.progress("Q2")->queue_position, 1u);
    EXPECT_EQ(runner.progress("Q3")->queue_position, 2u);
    EXPECT_TRUE(runner.cancel("Q2"));
    EXPECT_EQ(runner.progress("Q2")->state, suite::SearchState::Cancelled);
    // Cancelling Q2 moves Q3 up from 2 to 1.
    EXPECT_EQ(runner.progress("Q3")->queue_position, 1u);
    folder.write("work/Q1.go", "");
    folder.write("work/Q3.go", "");
    EXPECT_EQ(Finished(runner, "Q1").finish->message, "done");
    EXPECT_EQ(Finished(runner, "Q3").finish->message, "done");
    EXPECT_FALSE(runner.cancel("Q3"));  // over
    // A rejected submission leaves no record, so progress is empty.
    EXPECT_FALSE(runner.progress("Q4"));
}

}  // namespace
